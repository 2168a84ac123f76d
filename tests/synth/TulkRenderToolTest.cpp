/*
 * Runs the built tulk-render program as a separate process and checks its exit status, its two
 * output streams and the WAV file it writes. SongFolder supplies input files and a place for
 * output, and runInDirectory returns what the program printed. Rendered samples are compared with
 * those the library gives in this process for the same files. Exit status 2 stands for wrong usage
 * and 1 for a failure, or for anything --check has to say. Song data with faults still renders
 * with status 0 and is reported on standard error.
 */
#include "support/ProgramRun.h"
#include "SongFolder.h"
#include "support/BuildPaths.h"

#include <SFML/Audio/InputSoundFile.hpp>

#include <gtest/gtest.h>

namespace {

const std::string kTool = std::string(demoBinaryDir()) + "/tulk-render";
const std::string kFixtures = std::string(demoSourceDir()) + "/tests/synth/fixtures/";

// Gives the reference samples by loading and rendering in this process. render keeps the printed
// lines out of the test's output, and at(0) throws if no song was rendered.
std::vector<std::int16_t> renderedByLibrary(const std::string& song, const std::string& patterns)
{
    QuietSynthesizer quiet;
    quiet.synth.loadSong(song, patterns);
    quiet.render();
    return quiet.synth.renderedSongs.at(0);
}

} // namespace

TEST(TulkRender, WritesTheRenderedSongAsA16BitMonoWav)
{
    SongFolder files;
    const auto wav = (files.folder() / "chords.wav").string();
    const ProgramRun run = runInDirectory(files.folder(), kTool + " " + kFixtures + "chords.sng " + kFixtures + "chords.pat " + wav);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The two lines agree with each other and with the sample rate checked below: 264576 / 44100
    // is 5.99946 seconds.
    EXPECT_EQ(run.out, "Song size: 264576 samples\nSong length: 5.99946 s\n");
    EXPECT_EQ(run.err, "");

    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromFile(wav));
    EXPECT_EQ(file.getChannelCount(), 1u);
    EXPECT_EQ(file.getSampleRate(), 44100u);
    std::vector<std::int16_t> samples(file.getSampleCount());
    // The read must deliver the full announced count; a shorter one would leave zeros at the end
    // of samples.
    EXPECT_EQ(file.read(samples.data(), samples.size()), samples.size());
    EXPECT_EQ(samples, renderedByLibrary(kFixtures + "chords.sng", kFixtures + "chords.pat"));
}

// A song without rows is no error. The file must still have a valid header, or opening it here
// would fail.
TEST(TulkRender, EmptySongWritesAnEmptyWav)
{
    SongFolder files;
    const auto wav = (files.folder() / "empty.wav").string();
    const ProgramRun run =
        runInDirectory(files.folder(), kTool + " " + files.write("e.sng", "") + " " + files.write("e.pat", "") + " " + wav);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "Song size: 0 samples\nSong length: 0 s\n");
    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromFile(wav));
    EXPECT_EQ(file.getSampleCount(), 0u);
}

TEST(TulkRender, FailsWithAClearMessage)
{
    SongFolder files;
    const std::string sng = files.write("s.sng", "1\n");
    const std::string pat = files.write("s.pat", pattern(0, "9 4"));
    const std::string missing = (files.folder() / "missing.sng").string();
    struct Case {
        const char* name;
        std::string arguments;
        int exitStatus;
        // Just the beginning of the message, since some cases leave out the rest of the usage text
        // or the reason for a failed write.
        std::string errorStart;
    };
    const Case cases[] = {
        {"no arguments", "", 2, "usage: tulk-render SONG.sng PATTERNS.pat [OUT.wav]\n"},
        {"too many arguments", "a b c d", 2, "usage: tulk-render"},
        {"check without the pattern file", "--check " + sng, 2, "usage: tulk-render"},
        {"song file missing", missing + " " + pat + " out.wav", 1,
         "Cannot open song file \"" + missing + "\": No such file or directory\n"},
        {"output not writable", sng + " " + pat + " " + (files.folder() / "no/such/dir/out.wav").string(), 1,
         "tulk-render: cannot write \"" + (files.folder() / "no/such/dir/out.wav").string() + "\""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runInDirectory(files.folder(), kTool + " " + c.arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.name;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(run.err.rfind(c.errorStart, 0), 0u) << c.name << ": " << run.err;
        // The usage text has three lines and the other failures one, so additional output is
        // noticed even though only the beginning was compared.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.exitStatus == 2 ? 3 : 1) << c.name << ": " << run.err;
    }
}

// Row 1 asks for pattern 1 on channel 0, which holds a single note event, and for pattern 2 on
// channel 1, which has none. Both are reported with file and line, but the status stays 0 and the
// WAV is written.
TEST(TulkRender, ReportsBrokenSongDataAndStillWrites)
{
    SongFolder files;
    const auto wav = (files.folder() / "broken.wav").string();
    const std::string sng = files.write("b.sng", "1 2\n");
    const std::string pat = files.write("b.pat", "# 0\n1 4\n");
    const ProgramRun run = runInDirectory(files.folder(), kTool + " " + sng + " " + pat + " " + wav);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.err.find(pat + ":1: pattern 1 of channel 0 has 1 note events"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(sng + ":1: row 1: channel 1 has no pattern 2"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(wav));
}

// Without an output file the program plays the song, so it needs a device. The two variables are
// removed because they could select a driver that opens without a sound card. If the program hung,
// timeout would end it with status 124, which the check for 1 tells apart.
TEST(TulkRender, PlayingWithoutASoundDeviceFailsCleanly)
{
    SongFolder files;
    const std::string sng = files.write("p.sng", "1\n");
    const std::string pat = files.write("p.pat", pattern(0, "9 4"));
    // no configuration and no sound card: OpenAL finds no device
    const ProgramRun run = runInDirectory(files.folder(), "env -u ALSOFT_DRIVERS -u ALSOFT_CONF timeout 20 " + kTool + " " + sng + " " + pat);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "tulk-render: no sound output device could be opened; give an output file to write the song "
                       "instead\n");
}

// --check reads the files only: warnings where they rely on the reader's ways, and the reader's
// own complaints, both with exit status 1; nothing to say and 0 for files that read as written.
// The long-line cases lie at the reader's edge: 49 characters and the newline do not fit in one
// read of 49, 48 and the newline do.
TEST(TulkRender, CheckWarnsAndFailsWhereTheFilesRelyOnTheReadersWays)
{
    SongFolder files;
    const std::string row = "1 0 0 0 0 0 0 0\n";
    const std::string patterns = pattern(0, "24 4");
    // One mark, 46 dashes and the x make 48 characters, the longest line still read in one piece.
    const std::string comment48 = "/" + std::string(46, '-') + "x\n";
    const std::string comment49 = "/" + std::string(47, '-') + "x\n";
    // The 49 characters leave the newline behind as an empty line, which repeats the event, so
    // this text holds two events. In the case below substr(14) cuts the 4 characters of "# 0" and
    // two note lines of 5 each from the patterns. That leaves 14 events, and the pattern has
    // sixteen again, so no complaint about its length joins the expected warnings.
    const std::string event49 = "# 0\n24 4" + std::string(45, ' ') + "\n";
    const struct {
        const char* name;
        std::string song;
        std::string patterns;
        int exitStatus;
        std::vector<std::string> errLines;  // S: and P: stand for the song's and the patterns' paths
    } cases[] = {
        {"files that read as written", row, patterns, 0, {}},
        {"comment line of 48 characters", comment48 + row, patterns, 0, {}},
        {"comment line of 49 characters", comment49 + row, patterns, 1,
         {"S:1: warning: this line is longer than 48 characters; the reader takes it in pieces, each read as a line "
          "of its own",
          "S:1: warning: no pattern numbers; it is read as a row of zeros (pattern 0 on every channel)"}},
        {"event line of 49 characters", row, event49 + patterns.substr(14), 1,
         {"P:2: warning: this line is longer than 48 characters; the reader takes it in pieces, each read as a line "
          "of its own",
          "P:2: warning: event line with 0 of its 2 numbers read; it repeats the previous event's note and octave"}},
        {"the reader's own complaint", row, "24 4\n" + patterns, 1,
         {"P:1: event before the first pattern-start line (\"# CHANNEL\"); events outside a pattern are ignored"}},
    };
    for (const auto& c : cases) {
        const std::string sng = files.write("c.sng", c.song);
        const std::string pat = files.write("c.pat", c.patterns);
        const ProgramRun run = runInDirectory(files.folder(), kTool + " --check " + sng + " " + pat);
        std::string expected;
        for (std::string line : c.errLines)
            expected += line.replace(0, 1, line[0] == 'S' ? sng : pat) + "\n";
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.name << ": " << run.err;
        EXPECT_EQ(run.err, expected) << c.name;
        // Checking prints nothing on standard output, not even the size and length lines that
        // rendering gives.
        EXPECT_EQ(run.out, "") << c.name;
    }
}

// Takes the song from the res folder under the binary directory, so this covers the copy beside
// the built program, while the songSurprises test reads the one in the source tree.
TEST(TulkRender, CheckFindsNothingInTheShowsOwnSong)
{
    SongFolder scratch;
    const std::string songs = std::string(demoBinaryDir()) + "/res/korvane";
    const ProgramRun run = runInDirectory(scratch.folder(), kTool + " --check " + songs + ".sng " + songs + ".pat");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
}
