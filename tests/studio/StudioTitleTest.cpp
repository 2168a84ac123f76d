/*
 * Checks the text of the window title and the frame rate that feeds it. A StudioStatus is filled
 * by hand and turned into one line, with parts such as the rate, pause, loop, failures and
 * warnings appearing only when they apply. The meter is driven with made-up wall times, so no real
 * time passes.
 */
#include "studio/FrameRateMeter.h"
#include "studio/StudioTitle.h"

#include <gtest/gtest.h>

namespace {

TEST(StudioTitleTest, SaysWhereTheStudioStandsAndWhatFails)
{
    StudioStatus playing;
    playing.frame = 801;
    playing.songRow = 16;
    playing.songRows = 48;
    playing.framesPerSecond = 50;
    // Frame 801 is 801 / 50 = 16.02 s, and the scene clock runs 1.25 times as fast: 20.025.
    EXPECT_EQ(studioTitle(playing), "Morvanta studio | frame 801 | 16.02 s | scene clock 20.025 | row 16 of 48 | "
                                    "scene 2 Life | 50 fps");

    StudioStatus paused;
    paused.frame = 2400;
    paused.songRow = 48;
    paused.songRows = 48;
    paused.paused = true;
    paused.looping = true;
    paused.failingFiles = {"src/VS_Life.glsl", "src/FS_Life.glsl"};
    // Row 48 of a 48-row song is told as 47, the last row counted from zero.
    EXPECT_EQ(studioTitle(paused), "Morvanta studio | frame 2400 | 48.00 s | scene clock 60.000 | row 47 of 48 | "
                                   "scene 3 torus | paused | loop | FAILING src/VS_Life.glsl src/FS_Life.glsl");

    StudioStatus shortSong = playing;
    shortSong.frame = 2000;
    shortSong.songRow = 41;
    shortSong.songRows = 30;
    shortSong.songWarnings = 1;
    // Row 41 lies well past the end of a 30-row song, so a dash stands in for it.
    EXPECT_EQ(studioTitle(shortSong), "Morvanta studio | frame 2000 | 40.00 s | scene clock 50.000 | row - of 30 | "
                                      "scene 3 torus | 50 fps | song: 1 warning");
}

// Just after play resumes, no rate is told until a whole second has been played: a second that
// was mostly paused would read a few frames per second.
TEST(StudioTitleTest, TheFrameRateCountsOnlyFramesPlayed)
{
    FrameRateMeter meter;
    std::int64_t wall = 5000000;
    // -1 means that no rate is known yet.
    EXPECT_EQ(meter.perSecond(wall), -1);
    for (int frame = 0; frame < 100; ++frame, wall += 20000)
        meter.frameShown(wall);
    EXPECT_EQ(meter.perSecond(wall), 50);
    // Paused for 0.9 s (the studio restarts the meter while paused), then playing again.
    for (int turn = 0; turn < 9; ++turn, wall += 100000)
        meter.restart();
    // 25 frames of 20 ms are only half a second since the last restart, so there is still no rate.
    for (int frame = 0; frame < 25; ++frame, wall += 20000)
        meter.frameShown(wall);
    EXPECT_EQ(meter.perSecond(wall), -1);
    // Together 51 frames, the last shown a full second after the first.
    for (int frame = 0; frame < 26; ++frame, wall += 20000)
        meter.frameShown(wall);
    EXPECT_EQ(meter.perSecond(wall), 50);

    // The rate is left unset here, and the title drops the whole fps part.
    StudioStatus resumed;
    resumed.frame = 801;
    resumed.songRow = 16;
    resumed.songRows = 48;
    EXPECT_EQ(studioTitle(resumed), "Morvanta studio | frame 801 | 16.02 s | scene clock 20.025 | row 16 of 48 | "
                                    "scene 2 Life");
}

}  // namespace
