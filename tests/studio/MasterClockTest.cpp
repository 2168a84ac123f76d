#include "studio/FrameTimeline.h"
#include "studio/MasterClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A sound stream as the sound library presents it: a position reported in steps, through
// single-precision seconds, and 0 again once the stream has stopped.
class FakeSound : public ClockSound {
public:
    void playFrom(std::int64_t microseconds) override
    {
        startedAt = microseconds;
        isPlaying = true;
        report(microseconds);
    }
    void stop() override { isPlaying = false; }
    bool playing() const override { return isPlaying; }
    std::int64_t playedMicroseconds() const override { return isPlaying ? reported : 0; }

    // What the library reports for a position: samples turned into float seconds.
    void report(std::int64_t microseconds)
    {
        const auto samples = static_cast<float>(static_cast<double>(microseconds) * 44100.0 / 1e6);
        reported = static_cast<std::int64_t>(static_cast<float>(samples / 44100.0f) * 1e6f);
    }
    void endOfSong() { isPlaying = false; }

    std::int64_t startedAt = -1;
    bool isPlaying = false;
    std::int64_t reported = 0;
};

class MasterClockTest : public ::testing::Test {
protected:
    std::int64_t wall = 1000000000;
    FakeSound sound;
    MasterClock clock{&sound, [this] { return wall; }};
};

TEST(FrameTimelineTest, ClocksAreTheDemosAccumulatedSums)
{
    double clock = 0.0;
    for (int frame = 0; frame <= lastFrame; ++frame) {
        ASSERT_EQ(clockAtFrame(frame), clock) << "frame " << frame;
        clock += clockStep;
    }
    EXPECT_LT(clockAtFrame(800), 20.0);
    EXPECT_GT(clockAtFrame(801), 20.0);
    const struct {
        int frame;
        Scene scene;
    } cases[] = {{0, Scene::Metaballs}, {800, Scene::Metaballs}, {801, Scene::Life}, {1600, Scene::Life},
                 {1601, Scene::Torus}, {2400, Scene::Torus}};
    for (const auto& c : cases)
        EXPECT_EQ(sceneOfFrame(c.frame), c.scene) << "frame " << c.frame;
}

TEST(FrameTimelineTest, SoundPositionToFrame)
{
    const struct {
        std::int64_t microseconds;
        int frame;
    } cases[] = {
        {-5000, 0},       {0, 0},           {19940, 0},       {19990, 1},  // float rounding just below a frame
        {20000, 1},       {39940, 1},       {40000, 2},       {47979990, 2399},
        {47995646, 2399}, {47999999, 2400}, {48000000, 2400}, {48020000, 2401},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frameAtMicroseconds(c.microseconds), c.frame) << c.microseconds << " us";
}

TEST_F(MasterClockTest, StartingAtAFramePlaysTheMusicFromItsTime)
{
    for (int frame : {0, 1, 801, 1600, 2398, 2400}) {
        clock.start(frame);
        EXPECT_EQ(sound.startedAt, frame * 20000);
        EXPECT_EQ(clock.frame(), frame) << "started at " << frame << ", reported " << sound.reported;
    }
}

// Between two reports of the sound library the position runs on with the wall clock, but never
// more than maxLead past the last report: a stalled stream holds the pictures.
TEST_F(MasterClockTest, FollowsTheSoundAndRunsOnBetweenItsReports)
{
    clock.start(100);
    wall += 19000;
    EXPECT_EQ(clock.frame(), 100);
    wall += 2000;
    EXPECT_EQ(clock.frame(), 101);
    wall += 200000;  // no report for 0.2 s
    EXPECT_EQ(clock.frame(), 102);
    sound.report(2000000 + 23220);
    EXPECT_EQ(clock.frame(), 102);  // the sound is the master, but the picture never goes back...
    wall += 30000;
    EXPECT_EQ(clock.frame(), 102);
    sound.report(2000000 + 5 * 23220);
    EXPECT_EQ(clock.frame(), 105);  // ...and jumps ahead with it
}

// The stream stops a little after the song's last sample (at 47.9956 s, before frame 2400's
// time) and then reports 0: the wall clock carries the show to its last frame and beyond.
TEST_F(MasterClockTest, AfterTheSongEndsTheWallClockReachesTheLastFrame)
{
    clock.start(2395);
    wall += 95600;
    sound.report(47995600);
    EXPECT_EQ(clock.frame(), 2399);
    sound.endOfSong();
    EXPECT_EQ(clock.frame(), 2399);
    wall += 4400;
    EXPECT_EQ(clock.frame(), 2400);
    wall += 20000;
    EXPECT_EQ(clock.frame(), 2401);
}

TEST_F(MasterClockTest, SeekPastTheEndOfTheSongRunsOnTheWallClock)
{
    clock.start(2400);
    sound.endOfSong();  // nothing left to play: the stream stops at once
    EXPECT_EQ(clock.frame(), 2400);
    wall += 20000;
    EXPECT_EQ(clock.frame(), 2401);
}

TEST_F(MasterClockTest, StoppedTheFrameStandsStill)
{
    clock.start(500);
    wall += 100000;
    sound.report(10100000);
    EXPECT_EQ(clock.frame(), 505);
    clock.stop();
    EXPECT_FALSE(sound.playing());
    wall += 5000000;
    EXPECT_EQ(clock.frame(), 505);
}

TEST(MasterClockSilentTest, WithoutSoundTheWallClockDrives)
{
    std::int64_t wall = 0;
    MasterClock clock(nullptr, [&] { return wall; });
    clock.start(1600);
    EXPECT_EQ(clock.frame(), 1600);
    wall += 19900;
    EXPECT_EQ(clock.frame(), 1600);
    wall += 100;
    EXPECT_EQ(clock.frame(), 1601);
    wall += 1000000;
    EXPECT_EQ(clock.frame(), 1651);
}

}  // namespace
