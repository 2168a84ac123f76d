#include "synth/LineReader.h"

LineReader::LineReader(std::FILE* file)
    : file(file)
{
}

bool LineReader::next()
{
    // Read character by character rather than with fgets, so that the length is known even
    // when the line holds a zero byte; the buffer then looks exactly like fgets leaves it.
    length = 0;
    lineNumber = nextLineNumber;
    while (length < bufferSize - 1) {
        const int c = std::getc(file);
        if (c == EOF) {
            break;
        }
        text[length++] = static_cast<char>(c);
        if (c == '\n') {
            ++nextLineNumber;
            break;
        }
    }
    text[length] = '\0';
    return length > 0;
}
