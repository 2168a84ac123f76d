/*
 * Pins down how a clock value in seconds selects a scene and the two burn factors, and how many
 * frames each scene gets. The clock is summed step by step as a double, so its rounding error
 * decides which scene a boundary frame belongs to. Direct lookups test the boundaries, and a
 * simulated loop tests the frame counts that follow from them.
 */
#include "show/Timeline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TimelineTest, SceneForClockValue)
{
    // Each boundary value belongs to the scene it starts; nextafter gives the largest double below
    // it, which still belongs to the scene before.
    const struct {
        double clock;
        Scene scene;
    } cases[] = {
        {0.0, Scene::Metaballs},       {19.99999999999993, Scene::Metaballs},
        {std::nextafter(20.0, 0.0), Scene::Metaballs},
        {20.0, Scene::Life},           {20.025, Scene::Life},
        {std::nextafter(40.0, 0.0), Scene::Life},
        {40.0, Scene::Torus},          {59.99, Scene::Torus},
        {60.0, Scene::End},            {60.025, Scene::End},
        {1e9, Scene::End},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sceneAt(c.clock), c.scene) << "clock " << c.clock;
}

// The loop as the demo runs it: the clock accumulated by repeated addition, the scene chosen
// before every frame, the loop left at Scene::End without drawing.
TEST(TimelineTest, AccumulatedClockGivesEachSceneItsFrameCount)
{
    int framesPerScene[3] = {};
    int displayed = 0;
    int firstFrameOf[3] = {-1, -1, -1};
    double clock = 0.0;
    for (;;) {
        const Scene scene = sceneAt(clock);
        if (scene == Scene::End)
            break;
        const int index = static_cast<int>(scene);
        // -1 marks a scene not met yet, since 0 is a real first frame.
        if (firstFrameOf[index] < 0)
            firstFrameOf[index] = displayed;
        ++framesPerScene[index];
        ++displayed;
        clock += clockStep;
    }
    // Frame 800 still falls just short of 20, which gives the first scene one frame more than the
    // others.
    EXPECT_EQ(framesPerScene[0], 801);
    EXPECT_EQ(framesPerScene[1], 800);
    EXPECT_EQ(framesPerScene[2], 800);
    EXPECT_EQ(displayed, 2401);
    EXPECT_EQ(firstFrameOf[1], 801);
    EXPECT_EQ(firstFrameOf[2], 1601);
    EXPECT_EQ(metaballsFrames, 801);
    EXPECT_EQ(lifeFrames, 800);
    EXPECT_EQ(torusFrames, 800);
    EXPECT_EQ(displayedFrames, 2401);
    EXPECT_NEAR(clock, 60.025, 1e-9);
}

TEST(TimelineTest, EightHundredStepsStayJustBelowTwenty)
{
    double clock = 0.0;
    for (int i = 0; i < 800; ++i)
        clock += clockStep;
    EXPECT_LT(clock, 20.0);
    EXPECT_NEAR(clock, 19.99999999999993, 1e-14);
    // As a float the same sum rounds to 20, so narrowing the clock before choosing a scene would
    // move frame 800 into the next one.
    EXPECT_EQ(static_cast<float>(clock), 20.0f);
}

TEST(TimelineTest, BurnFactors)
{
    double lastFrameOfScene1 = 0.0;
    for (int i = 0; i < 800; ++i)
        lastFrameOfScene1 += clockStep;

    // Between these points the image burn climbs from 12 to 16, so 13 gives 1 / 4 = 0.25; the
    // pixel burn climbs from 19 to 20.
    const struct {
        double clock;
        float imageBurn;
        float pixelBurn;
    } cases[] = {
        {0.0, 0.0f, 0.0f},
        {12.0, 0.0f, 0.0f},
        {13.0, 0.25f, 0.0f},
        {14.0, 0.5f, 0.0f},
        {16.0, 1.0f, 0.0f},
        {18.0, 1.0f, 0.0f},
        {19.0, 1.0f, 0.0f},
        {19.5, 1.0f, 0.5f},
        {lastFrameOfScene1, 1.0f, 1.0f},
        {20.0, 1.0f, 1.0f},
        {30.0, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(imageBurnAt(c.clock), c.imageBurn) << "clock " << c.clock;
        EXPECT_EQ(pixelBurnAt(c.clock), c.pixelBurn) << "clock " << c.clock;
    }
}

}  // namespace
