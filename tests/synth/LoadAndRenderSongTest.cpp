// loadAndRenderSong is how every program reads and renders a song (the demo's start-up, the studio,
// the capture, tulk-render): the same samples as reading and rendering by hand, and a caller's
// check between the two that runs only once a song was read.
#include "synth/SongRender.h"
#include "synth/Synthesizer.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

const std::string fixtures = std::string(demoSourceDir()) + "/tests/synth/fixtures/";

// The table below fills this struct by position, as {rendered, checks, songsRendered}, so the
// field order matters.
struct Outcome {
    bool rendered = false;
    int checks = 0;  // calls of beforeRendering
    std::size_t songsRendered = 0;
};

// Runs loadAndRenderSong on a fresh synthesizer with a callback that counts its calls and answers
// allowRendering. Song lines and problem messages go to a local stream, which keeps the
// missing-file cases out of the test log.
Outcome render(const SongFiles& files, bool allowRendering)
{
    Synthesizer synthesizer;
    std::ostringstream discarded;
    synthesizer.songInfoOut = &discarded;
    synthesizer.problems.out = &discarded;
    Outcome outcome;
    outcome.rendered = loadAndRenderSong(synthesizer, files, [&] {
        ++outcome.checks;
        // Pins down the moment of the call: loading has filled songs, and rendering has not yet
        // added to renderedSongs.
        EXPECT_FALSE(synthesizer.songs.empty()) << "checked before a song was read";
        EXPECT_TRUE(synthesizer.renderedSongs.empty()) << "checked after rendering";
        return allowRendering;
    });
    outcome.songsRendered = synthesizer.renderedSongs.size();
    return outcome;
}

TEST(LoadAndRenderSongTest, GivesTheSamplesOfReadingAndRenderingByHand)
{
    // The reference takes the two steps separately. Comparing the printed lines as well as the
    // samples shows that the shortcut also reports the song in the same words.
    Synthesizer byHand;
    std::ostringstream byHandLines;
    byHand.songInfoOut = &byHandLines;
    byHand.loadSong(fixtures + "chords.sng", fixtures + "chords.pat");
    byHand.renderSongs();

    Synthesizer synthesizer;
    std::ostringstream lines;
    synthesizer.songInfoOut = &lines;
    ASSERT_TRUE(loadAndRenderSong(synthesizer, {fixtures + "chords.sng", fixtures + "chords.pat"}));
    EXPECT_EQ(synthesizer.renderedSongs, byHand.renderedSongs);
    EXPECT_EQ(lines.str(), byHandLines.str());
}

TEST(LoadAndRenderSongTest, TheCallersCheckRunsOnlyOnceASongWasRead)
{
    // {false, 1, 0} means the callback ran once and refused, so no song was rendered. {false, 0,
    // 0} means reading failed first and the callback was not reached; one missing file of the two
    // is enough for that.
    const struct {
        const char* what;
        SongFiles files;
        bool allowRendering;
        Outcome expected;
    } cases[] = {
        {"both files", {fixtures + "chords.sng", fixtures + "chords.pat"}, true, {true, 1, 1}},
        {"the check says no", {fixtures + "chords.sng", fixtures + "chords.pat"}, false, {false, 1, 0}},
        {"no song file", {fixtures + "missing.sng", fixtures + "chords.pat"}, true, {false, 0, 0}},
        {"no pattern file", {fixtures + "chords.sng", fixtures + "missing.pat"}, true, {false, 0, 0}},
    };
    for (const auto& c : cases) {
        const Outcome outcome = render(c.files, c.allowRendering);
        EXPECT_EQ(outcome.rendered, c.expected.rendered) << c.what;
        EXPECT_EQ(outcome.checks, c.expected.checks) << c.what;
        EXPECT_EQ(outcome.songsRendered, c.expected.songsRendered) << c.what;
    }
}

}  // namespace
