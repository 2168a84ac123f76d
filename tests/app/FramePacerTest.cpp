#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TimePoint = FramePacer::TimePoint;

// Time stands still unless a frame takes time (`spend`) or the pacer sleeps; every sleep is
// recorded.
class FakeClock : public FramePacer::Clock {
public:
    TimePoint now() override { return current; }
    void sleepUntil(TimePoint time) override
    {
        sleeps.push_back(time);
        if (time > current)
            current = time;
    }
    void spend(std::chrono::nanoseconds time) { current += time; }

    TimePoint current = TimePoint{} + 1000s;
    std::vector<TimePoint> sleeps;
};

class FramePacerTest : public ::testing::Test {
protected:
    // Starts the pacer with the music, then shows `frameTimes.size()` frames, each drawn in its
    // time; returns how late each frame was shown after the music started.
    std::vector<std::chrono::nanoseconds> show(const std::vector<std::chrono::milliseconds>& frameTimes)
    {
        pacer.start();
        const TimePoint music = clock.now();
        std::vector<std::chrono::nanoseconds> lags;
        for (size_t frame = 0; frame < frameTimes.size(); ++frame) {
            clock.spend(frameTimes[frame]);
            pacer.waitForFrame(static_cast<long>(frame));
            lags.push_back(clock.now() - (music + frame * 20ms));
        }
        return lags;
    }

    FakeClock clock;
    FramePacer pacer{clock, 50};
};

TEST_F(FramePacerTest, FastFramesAreShownExactlyOnTheirTimeInTheMusic)
{
    const auto lags = show(std::vector<std::chrono::milliseconds>(100, 3ms));
    for (size_t frame = 0; frame < lags.size(); ++frame)
        EXPECT_EQ(lags[frame], frame == 0 ? 3ms : 0ms) << "frame " << frame;
    EXPECT_EQ(clock.sleeps.size(), 99u);
}

TEST_F(FramePacerTest, ASlowFrameIsMadeUpByTheNextOnesWithoutWaiting)
{
    // 10 ms frames, one of 55 ms (a shader compiled on its first draw), then 10 ms frames.
    std::vector<std::chrono::milliseconds> frameTimes(10, 10ms);
    frameTimes.push_back(55ms);
    frameTimes.resize(20, 10ms);
    const auto lags = show(frameTimes);
    EXPECT_EQ(lags[9], 0ms);
    EXPECT_EQ(lags[10], 35ms);  // due 20 ms after frame 9, shown 55 ms after it
    EXPECT_EQ(lags[11], 25ms);  // no wait: 10 ms of drawing, and it is 10 ms less late
    EXPECT_EQ(lags[12], 15ms);
    EXPECT_EQ(lags[13], 5ms);
    EXPECT_EQ(lags[14], 0ms);  // caught up: on time again, not 20 ms after the frame before
    EXPECT_EQ(lags[19], 0ms);
}

TEST_F(FramePacerTest, AMachineThatCannotKeepUpNeverWaits)
{
    const auto lags = show(std::vector<std::chrono::milliseconds>(50, 30ms));
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(lags.back(), 50 * 30ms - 49 * 20ms);
}

TEST_F(FramePacerTest, DueTimesAreWholeFiftiethsOfASecondFromTheStartWithoutDrift)
{
    pacer.start();
    const TimePoint music = clock.now();
    EXPECT_EQ(pacer.dueTime(0), music);
    EXPECT_EQ(pacer.dueTime(1), music + 20ms);
    EXPECT_EQ(pacer.dueTime(801), music + 16020ms);
    EXPECT_EQ(pacer.dueTime(2400), music + 48s);
}

TEST_F(FramePacerTest, WithoutMusicTheFirstFrameStartsTheClock)
{
    clock.spend(300ms);  // start-up before the first frame
    const TimePoint first = clock.now();
    pacer.waitForFrame(0);
    EXPECT_TRUE(pacer.started());
    EXPECT_TRUE(clock.sleeps.empty());
    clock.spend(5ms);
    pacer.waitForFrame(1);
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(clock.sleeps[0], first + 20ms);
}

TEST_F(FramePacerTest, TheMusicSetsTheClockEvenWhenTheFirstFrameIsLate)
{
    pacer.start();
    const TimePoint music = clock.now();
    clock.spend(70ms);  // the first frame's shaders compile
    pacer.waitForFrame(0);
    pacer.waitForFrame(1);
    pacer.waitForFrame(2);
    EXPECT_TRUE(clock.sleeps.empty());
    pacer.waitForFrame(4);
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(clock.sleeps[0], music + 80ms);
}

TEST(FramePacerSteadyClockTest, WaitsUntilTheFrameIsDue)
{
    FramePacer pacer(FramePacer::steadyClock(), 50);
    pacer.start();
    pacer.waitForFrame(2);
    EXPECT_GE(std::chrono::steady_clock::now(), pacer.dueTime(2));
}

}  // namespace
