#pragma once

#include <cstdio>

// Reads a text file the way the song formats are defined: like fgets with a 50-byte buffer,
// each read returns at most 49 characters up to and including the next newline, so longer
// lines come back in pieces. Keeps the physical line number of each piece for messages.
class LineReader {
public:
    static constexpr int bufferSize = 50;

    explicit LineReader(std::FILE* file);

    // Reads the next piece into text (zero-terminated); false at the end of the file.
    bool next();

    char text[bufferSize] = {};
    int length = 0;     // characters read, including a newline, excluding the terminator
    int lineNumber = 0; // physical line (from 1) on which this piece starts

private:
    std::FILE* file;
    int nextLineNumber = 1;
};
