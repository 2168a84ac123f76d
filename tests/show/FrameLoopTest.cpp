// The one frame loop of the demo, the capture and life-stats: which frames it draws, with which
// clock values, and how its caller ends it or skips frames.
#include "show/FrameLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records what the loop asked for; beforeFrame says no from frame `stopAt` on.
class RecordingFrames : public FrameLoop::FrameHooks {
public:
    explicit RecordingFrames(int stopAt = -1) : stopAt(stopAt) {}

    bool beforeFrame(const SceneClock& now) override
    {
        ++asked;
        return stopAt < 0 || now.frame() < stopAt;
    }
    void frameDrawn(const SceneClock& now) override
    {
        shownFrames.push_back(now.frame());
        shownClocks.push_back(now.value());
    }

    int stopAt;
    int asked = 0;
    std::vector<int> shownFrames;
    std::vector<double> shownClocks;
};

// The clocks as the demo has always counted them: 0.0 and then repeated addition.
std::vector<double> accumulatedClocks(int count)
{
    std::vector<double> clocks;
    double clock = 0.0;
    for (int frame = 0; frame < count; ++frame, clock += 0.025)
        clocks.push_back(clock);
    return clocks;
}

TEST(FrameLoopTest, DrawsEveryFrameOfTheShowOnceWithTheAccumulatedClock)
{
    std::vector<double> drawnClocks;
    RecordingFrames frames;
    FrameLoop loop([&](double clock) { drawnClocks.push_back(clock); }, frames);
    loop.run();

    EXPECT_EQ(drawnClocks, accumulatedClocks(2401));  // bit for bit, not nearly
    EXPECT_EQ(frames.shownClocks, drawnClocks);
    ASSERT_EQ(frames.shownFrames.size(), 2401u);
    for (int frame = 0; frame < 2401; ++frame)
        ASSERT_EQ(frames.shownFrames[static_cast<std::size_t>(frame)], frame);
    EXPECT_EQ(loop.frame(), 2401);
    EXPECT_TRUE(loop.over());
    EXPECT_FALSE(loop.step()) << "a show that is over draws nothing more";
    EXPECT_EQ(drawnClocks.size(), 2401u);
}

TEST(FrameLoopTest, OneStepIsOneFrameForACallerThatIsHandedOneFrameAtATime)
{
    int drawn = 0;
    RecordingFrames frames;
    FrameLoop loop([&](double) { ++drawn; }, frames);
    for (int call = 0; call < 3; ++call)
        EXPECT_TRUE(loop.step());
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(frames.shownFrames, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(loop.frame(), 3);
    EXPECT_EQ(loop.clock(), accumulatedClocks(4)[3]);
}

TEST(FrameLoopTest, TheCallerEndsTheShowBeforeAFrameIsDrawn)
{
    int drawn = 0;
    RecordingFrames frames(/*stopAt=*/801);
    FrameLoop loop([&](double) { ++drawn; }, frames);
    loop.run();
    EXPECT_EQ(drawn, 801);
    EXPECT_EQ(frames.asked, 802);
    EXPECT_EQ(loop.frame(), 801) << "the frame refused is not counted";
    EXPECT_FALSE(loop.over());
}

TEST(FrameLoopTest, SkippedFramesKeepTheClockOfTheFramesAfterThem)
{
    std::vector<double> drawnClocks;
    RecordingFrames frames;
    FrameLoop loop([&](double clock) { drawnClocks.push_back(clock); }, frames);
    while (loop.frame() < 800)
        loop.skip();
    ASSERT_TRUE(loop.step());
    ASSERT_TRUE(loop.step());
    const std::vector<double> clocks = accumulatedClocks(802);
    EXPECT_EQ(drawnClocks, (std::vector<double>{clocks[800], clocks[801]}));
    EXPECT_EQ(frames.shownFrames, (std::vector<int>{800, 801}));
    EXPECT_EQ(sceneAt(drawnClocks[0]), Scene::Metaballs) << "frame 800 is the last of scene 1";
    EXPECT_EQ(sceneAt(drawnClocks[1]), Scene::Life);
}

}  // namespace
