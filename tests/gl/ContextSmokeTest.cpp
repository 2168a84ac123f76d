/*
 * Clears the window to a known colour and reads its middle pixel back, within one 8-bit step.
 */
#include "support/GlTestContext.h"

using ContextTest = GlTest;

TEST_F(ContextTest, ClearReachesTheWindowFramebuffer)
{
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    auto pixel = readPixel(640, 360);
    EXPECT_NEAR(pixel[0], 0.25f, 1.0f / 255);
    EXPECT_NEAR(pixel[1], 0.5f, 1.0f / 255);
    EXPECT_NEAR(pixel[2], 0.75f, 1.0f / 255);
}
