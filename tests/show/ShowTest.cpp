#include "support/GlTestContext.h"

#include "show/SceneClock.h"
#include "show/Show.h"
#include "show/Timeline.h"

#include <random>
#include <set>
#include <vector>

namespace {

using ShowTest = GlTest;

TEST_F(ShowTest, OwnsTheSeededEngineTheTwoTargetsAndTheQuad)
{
    Show show;
    std::mt19937 reference(53236);
    reference.discard(160);  // the metaballs' wave parameters
    EXPECT_EQ(show.randomEngine(), reference());
    EXPECT_EQ(show.frameTarget.width, 1280);
    EXPECT_EQ(show.frameTarget.height, 720);
    EXPECT_EQ(show.lifeTarget.width, 32);
    EXPECT_EQ(show.lifeTarget.height, 32);
    EXPECT_NE(show.quad.quadBuffer, 0u);
    EXPECT_NE(show.quad.quadVertexArray, 0u);
}

// Whatever a scene draws, the next frame's drawing starts from the window's framebuffer with
// the window's viewport, and no frame leaves a GL error behind.
TEST_F(ShowTest, EveryFrameEndsOnTheWindowWithoutGlErrors)
{
    Show show;
    glGetError();
    for (double clock : {0.0, 14.0, 19.99999999999993, 20.0, 39.975, 40.0, 59.975, 60.0}) {
        show.drawFrame(clock);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "clock " << clock;
        GLint framebuffer = -1;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        EXPECT_EQ(framebuffer, 0) << "clock " << clock;
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], 1280) << "clock " << clock;
        EXPECT_EQ(viewport[3], 720) << "clock " << clock;
    }
}

// The demo draws every pass once before its first frame, while the song is rendered, so that
// the rasterizer has compiled them. That must not change anything a frame shows: the window,
// the automaton's grid, or the GL state the frames rely on.
TEST_F(ShowTest, PreparingTheScenesLeavesNoTrace)
{
    const auto picturesOfAFreshShow = [](bool prepare) {
        Show show;
        show.restoreStartState();  // whatever the test before left
        if (prepare)
            show.prepareScenes();
        std::vector<std::vector<float>> pictures;
        for (double clock : {0.0, 0.025, 19.99999999999993, 20.0, 20.025, 40.0}) {
            show.drawFrame(clock);
            pictures.push_back(readPixels(0, 0, 1280, 720));
            pictures.push_back(readTexture(show.lifeTarget.texture, 32, 32));
        }
        return pictures;
    };
    const auto prepared = picturesOfAFreshShow(true);
    const auto plain = picturesOfAFreshShow(false);
    ASSERT_EQ(prepared.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_TRUE(prepared[i] == plain[i]) << (i % 2 == 0 ? "window" : "Life grid") << " of frame " << i / 2;
}

// A capture of a few frames draws only those and advances through the others. A frame drawn
// after advanced ones, in each scene and across both boundaries, must show what it shows after
// frames drawn in full, and the automaton must end on the same grid. The frames around the
// boundaries are drawn in full by one show and only advanced by the other; both only advance
// through the rest, whose steps are the same either way.
TEST_F(ShowTest, FramesDrawnAfterFramesAdvancedWithoutPictureShowWhatTheyShowAfterFullFrames)
{
    const std::set<int> drawnByBoth = {797, 801, 803, 1601, 1603};
    const auto play = [&](bool drawAroundBoundaries) {
        Show show;
        show.restoreStartState();  // whatever the test before left
        std::vector<std::vector<float>> pictures;
        for (SceneClock clock; clock.frame() <= *drawnByBoth.rbegin(); clock.advance()) {
            const int frame = clock.frame();
            const bool aroundBoundary = (frame >= 795 && frame <= 805) || frame >= 1595;
            if (drawnByBoth.count(frame) > 0 || (drawAroundBoundaries && aroundBoundary))
                show.drawFrame(clock.value());
            else
                show.advanceWithoutPicture(clock.value());
            if (drawnByBoth.count(frame) > 0)
                pictures.push_back(readPixels(0, 0, 1280, 720));
        }
        pictures.push_back(readTexture(show.lifeTarget.texture, 32, 32));
        return pictures;
    };
    const auto full = play(true);
    const auto advanced = play(false);
    ASSERT_EQ(full.size(), advanced.size());
    auto frame = drawnByBoth.begin();
    for (size_t i = 0; i + 1 < full.size(); ++i, ++frame)
        EXPECT_TRUE(advanced[i] == full[i]) << "frame " << *frame;
    EXPECT_TRUE(advanced.back() == full.back()) << "the automaton's last grid";
}

}  // namespace
