/*
 * Scans a pattern file and then a song file for lines the song reader accepts in a way their
 * writer may not expect. readPieces fetches the pieces through the same LineReader the synthesizer
 * uses and hands them to a lambda per file, which parses with the synthesizer's sscanf formats and
 * looks only at how many numbers were converted. The formats and first-character tests must
 * therefore stay in step with Synthesizer::readPatterns and readRows, or the warnings describe
 * something the reader does not do.
 */
#include "synth/SongSurprises.h"

#include "synth/LineReader.h"

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string at(const std::string& path, int line)
{
    return path + ":" + std::to_string(line) + ": warning: ";
}

// Reads every piece as the reader does, tells about lines read in pieces, and hands each piece to
// `look` (with the warnings) unless it continues a line already told about.
template <class Look>
void readPieces(const std::string& path, std::vector<std::string>& warnings, Look look)
{
    File file(std::fopen(path.c_str(), "r"));
    if (!file)
        return;
    LineReader reader(file.get());
    int previousLine = 0;
    int toldLine = 0;
    bool previousEnded = true;
    while (reader.next()) {
        // A piece is a continuation when the one before it lacked a newline. A 120-character line
        // arrives as 49, 49 and 23 characters, newline included; the second piece warns and sets
        // toldLine, so the third stays quiet.
        const bool continues = !previousEnded && reader.lineNumber == previousLine;
        if (continues && toldLine != reader.lineNumber) {
            // At most 48 characters fit, since the 50 bytes also hold the newline and the
            // terminator.
            warnings.push_back(at(path, reader.lineNumber) + "this line is longer than " +
                               std::to_string(LineReader::bufferSize - 2) +
                               " characters; the reader takes it in pieces, each read as a line of its own");
            toldLine = reader.lineNumber;
        }
        previousLine = reader.lineNumber;
        previousEnded = reader.length > 0 && reader.text[reader.length - 1] == '\n';
        // Continuations are looked at too: the tail of a long comment line counts as data unless
        // it happens to begin with '/' itself.
        look(reader);
    }
}

std::string numbersRead(int read, int wanted)
{
    // sscanf returns EOF, a negative value, when the text ends before the first number, as on a
    // blank line; that is shown as 0.
    return std::to_string(read < 0 ? 0 : read) + " of its " + std::to_string(wanted) + " numbers";
}

}  // namespace

std::vector<std::string> songSurprises(const std::string& songPath, const std::string& patternPath)
{
    std::vector<std::string> warnings;
    readPieces(patternPath, warnings, [&](const LineReader& reader) {
        const char kind = reader.text[0];
        int a = 0;
        float x = 0.0f;
        float y = 0.0f;
        if (kind == '/')
            return;
        const std::string here = at(patternPath, reader.lineNumber);
        if (kind == '#') {
            if (std::sscanf(reader.text, "# %d\n", &a) != 1)
                warnings.push_back(here + "no channel number; the events that follow go on in the previous channel");
        } else if (kind == '%') {
            const int read = std::sscanf(reader.text, "%% %f %f\n", &x, &y);
            if (read != 2)
                warnings.push_back(here + "envelope line with " + numbersRead(read, 2) +
                                   " read; the others keep the previous line's values");
        } else if (kind == '!') {
            if (std::sscanf(reader.text, "! %f\n", &x) != 1)
                warnings.push_back(here + "volume line without a volume; it repeats the previous volume");
        } else {
            int b = 0;
            const int read = std::sscanf(reader.text, "%d %d\n", &a, &b);
            if (read != 2)
                warnings.push_back(here + "event line with " + numbersRead(read, 2) +
                                   " read; it repeats the previous event's " +
                                   (read == 1 ? "octave" : "note and octave"));
        }
    });
    readPieces(songPath, warnings, [&](const LineReader& reader) {
        if (reader.text[0] == '/')
            return;
        int row[8] = {};
        const int read = std::sscanf(reader.text, "%d %d %d %d %d %d %d %d\n", &row[0], &row[1], &row[2], &row[3],
                                     &row[4], &row[5], &row[6], &row[7]);
        if (read == 8)
            return;
        const std::string here = at(songPath, reader.lineNumber);
        // 0 means the line starts with something that is no number, EOF that it is blank; either
        // way no channel got a value.
        if (read <= 0)
            warnings.push_back(here + "no pattern numbers; it is read as a row of zeros (pattern 0 on every channel)");
        else
            warnings.push_back(here + "a row with " + numbersRead(read, 8) +
                               " read; the missing channels play pattern 0");
    });
    return warnings;
}
