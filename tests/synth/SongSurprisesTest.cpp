/*
 * Checks the warnings songSurprises gives for a song file and a pattern file that load but may not
 * be read as their text suggests. Each case writes its two texts over the same two paths and
 * compares the full list of warnings, so an extra, missing or reordered one fails too. The last
 * test expects no warnings for the song in the source folder's res directory.
 */
#include "synth/SongSurprises.h"
#include "support/BuildPaths.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

void write(const std::filesystem::path& path, const std::string& text)
{
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // songSurprises opens the file.
    std::ofstream(path, std::ios::binary) << text;
}

// Each case: a song file and a pattern file, and the warnings they must give.
TEST(SongSurprisesTest, SaysWhereFilesRelyOnTheReadersWays)
{
    const std::string pattern = "# 0\n% 0.01 0.2\n! 0.5\n24 4\n";
    const std::string row = "1 0 0 0 0 0 0 0\n";
    const struct {
        std::string song;
        std::string patterns;
        std::vector<std::string> warnings;  // with S for the song file's path, P for the pattern file's
    } cases[] = {
        {row, pattern, {}},
        // The rest of a long comment line is no comment: a row of zeros.
        {"/ a comment line of more than forty-nine characters is not skipped whole\n" + row, pattern,
         {"S:1: warning: this line is longer than 48 characters; the reader takes it in pieces, each read as a "
          "line of its own",
          "S:1: warning: no pattern numbers; it is read as a row of zeros (pattern 0 on every channel)"}},
        {row + "\n" + "1 2 3\n", pattern,
         {"S:2: warning: no pattern numbers; it is read as a row of zeros (pattern 0 on every channel)",
          "S:3: warning: a row with 3 of its 8 numbers read; the missing channels play pattern 0"}},
        {row, pattern + "x\n25\n% 0.3\n!\n#\n",
         {"P:5: warning: event line with 0 of its 2 numbers read; it repeats the previous event's note and octave",
          "P:6: warning: event line with 1 of its 2 numbers read; it repeats the previous event's octave",
          "P:7: warning: envelope line with 1 of its 2 numbers read; the others keep the previous line's values",
          "P:8: warning: volume line without a volume; it repeats the previous volume",
          "P:9: warning: no channel number; the events that follow go on in the previous channel"}},
        {"1 0 0 0 0 0 0 0                                                     0\n", pattern,
         {"S:1: warning: this line is longer than 48 characters; the reader takes it in pieces, each read as a "
          "line of its own",
          "S:1: warning: a row with 1 of its 8 numbers read; the missing channels play pattern 0"}},
    };
    TempDirectory directory;
    const std::string songPath = (directory.path / "t.sng").string();
    const std::string patternPath = (directory.path / "t.pat").string();
    for (const auto& c : cases) {
        write(songPath, c.song);
        write(patternPath, c.patterns);
        std::vector<std::string> expected;
        // Takes a copy of the line, as the case itself is const and the text is edited below.
        for (std::string line : c.warnings) {
            // Only the one-letter mark is replaced: "S:1: warning" becomes the song's path
            // followed by ":1: warning".
            line.replace(0, 1, line[0] == 'S' ? songPath : patternPath);
            expected.push_back(line);
        }
        EXPECT_EQ(songSurprises(songPath, patternPath), expected) << c.song << c.patterns;
    }
}

// An empty list means that the reader takes every line of both files as written.
TEST(SongSurprisesTest, TheShowsOwnSongReliesOnNone)
{
    const std::string songs = std::string(demoSourceDir()) + "/res/";
    EXPECT_EQ(songSurprises(songs + "korvane.sng", songs + "korvane.pat"),
              std::vector<std::string>{});
}

}  // namespace
