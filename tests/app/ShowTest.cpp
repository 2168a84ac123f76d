#include "support/GlTestContext.h"

#include "app/Show.h"
#include "app/Timeline.h"

#include <random>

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

}  // namespace
