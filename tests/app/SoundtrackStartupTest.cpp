/*
 * Checks that a song prepared by a SoundtrackStartup reaches a Synthesizer just as if that
 * Synthesizer had loaded and rendered it itself, and that messages appear at the right moment.
 * Each test builds a startup from a song file and a pattern file, waits for it, then hands the
 * result to a fresh Synthesizer. Where early output matters, capturing begins before the startup
 * is built and ends before the hand-over, which is captured separately.
 */
#include "app/SoundtrackStartup.h"
#include "support/BuildPaths.h"

#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

// Ends with a slash, so a file name can be appended directly.
const std::string fixtures = std::string(demoSourceDir()) + "/tests/synth/fixtures/";

// What handOver printed on each stream.
struct Printed {
    std::string out;
    std::string err;
};

// GoogleTest allows one capture per stream at a time, so a caller must have ended its own captures
// before calling this.
Printed handOver(SoundtrackStartup& startup, Synthesizer& synthesizer)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    startup.handOver(synthesizer);
    Printed printed;
    printed.err = testing::internal::GetCapturedStderr();
    printed.out = testing::internal::GetCapturedStdout();
    return printed;
}

// Stands in for standard output's buffer and keeps what had been written at each flush that
// found something new (standard error flushes standard output before each write of its own).
class FlushRecorder : public std::stringbuf {
public:
    // Each entry holds the whole text so far, not just the new part; a single line is found by
    // cutting off the length of the entry before it.
    std::vector<std::string> atFlush;

protected:
    // Flushing a stream ends up here. A flush with nothing new adds no entry, nor does one before
    // the first output, and returning 0 reports success, since -1 would put the stream into a
    // failed state.
    int sync() override
    {
        const std::string written = str();
        if (written != (atFlush.empty() ? std::string() : atFlush.back()))
            atFlush.push_back(written);
        return 0;
    }
};

}  // namespace

TEST(SoundtrackStartup, HandsOverWhatRenderingInPlaceGivesAndPrintsOnlyThen)
{
    Synthesizer inPlace;
    inPlace.loadSong(fixtures + "chords.sng", fixtures + "chords.pat");
    // Capturing starts after loadSong, so the reference text is what renderSongs alone prints.
    testing::internal::CaptureStdout();
    inPlace.renderSongs();
    const std::string inPlaceLines = testing::internal::GetCapturedStdout();

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SoundtrackStartup startup({fixtures + "chords.sng", fixtures + "chords.pat"});
    startup.wait();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the lines are printed at the hand-over";
    EXPECT_TRUE(startup.soundOutput()) << "the tests run with OpenAL's null device";
    startup.releaseDevice();

    Synthesizer synthesizer;
    const Printed printed = handOver(startup, synthesizer);
    EXPECT_EQ(printed.out, inPlaceLines);
    EXPECT_EQ(printed.err, "");
    EXPECT_EQ(synthesizer.renderedSongs, inPlace.renderedSongs);
    EXPECT_EQ(synthesizer.songs, inPlace.songs);
    EXPECT_EQ(synthesizer.tempos, inPlace.tempos);
    synthesizer.selectSong(0);
    EXPECT_EQ(synthesizer.songLength, 264576);
}

TEST(SoundtrackStartup, SongProblemsComeAtTheHandOverBeforeTheSongLines)
{
    TempDirectory folder;
    const std::string song = (folder.path / "broken.sng").string();
    const std::string patterns = (folder.path / "broken.pat").string();
    std::ofstream(song) << "1 2\n";
    std::ofstream(patterns) << "# 300\n# 0\n";

    testing::internal::CaptureStderr();
    SoundtrackStartup startup({song, patterns});
    startup.wait();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    Synthesizer synthesizer;
    const Printed printed = handOver(startup, synthesizer);
    // 44096 samples at 44100 a second last 0.999909 s.
    EXPECT_EQ(printed.out, "Song size: 44096 samples\nSong length: 0.999909 s\n");
    // the reader's problem first, then the renderer's, as reading and rendering in place print them
    const std::size_t badChannel = printed.err.find(patterns + ":1: there is no channel 300");
    const std::size_t shortPattern = printed.err.find(patterns + ":2: pattern 1 of channel 0 has 0 note events");
    // npos is the largest size_t, so the order check alone would pass with the second message
    // missing.
    EXPECT_NE(badChannel, std::string::npos) << printed.err;
    EXPECT_NE(shortPattern, std::string::npos) << printed.err;
    EXPECT_LT(badChannel, shortPattern) << printed.err;
}

// Unlike problems inside a song, a file that cannot be opened is reported before the hand-over.
TEST(SoundtrackStartup, MissingSongFileLeavesNothingToHandOver)
{
    testing::internal::CaptureStderr();
    SoundtrackStartup startup({fixtures + "missing.sng", fixtures + "chords.pat"});
    startup.wait();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Cannot open song file \"" + fixtures + "missing.sng\""), std::string::npos) << err;

    Synthesizer synthesizer;
    const Printed printed = handOver(startup, synthesizer);
    EXPECT_EQ(printed.out, "");
    EXPECT_TRUE(synthesizer.renderedSongs.empty());
}

// A reader of the demo's output (a terminal, a pipe, a log) gets each song line as soon as it is
// printed, one line per write.
TEST(SoundtrackStartup, EachSongLineIsFlushedOnItsOwn)
{
    SoundtrackStartup startup({fixtures + "chords.sng", fixtures + "chords.pat"});
    startup.wait();
    startup.releaseDevice();
    Synthesizer synthesizer;
    FlushRecorder recorder;
    std::streambuf* const standardOutput = std::cout.rdbuf(&recorder);
    startup.handOver(synthesizer);
    // The old buffer goes back before any assertion: a failing ASSERT_EQ leaves the test at once,
    // and std::cout would be left pointing to a destroyed recorder.
    std::cout.rdbuf(standardOutput);

    ASSERT_EQ(recorder.atFlush.size(), 2u) << recorder.str();
    EXPECT_EQ(recorder.atFlush[0], "Song size: 264576 samples\n");
    const std::string secondLine = recorder.atFlush[1].substr(recorder.atFlush[0].size());
    EXPECT_EQ(secondLine.rfind("Song length: ", 0), 0u) << secondLine;
    // The first newline being the last character proves that this is exactly one complete line.
    EXPECT_EQ(secondLine.find('\n'), secondLine.size() - 1) << secondLine;
    EXPECT_EQ(recorder.atFlush[1], recorder.str()) << "written after the last flush";
}
