#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

// GPU tests draw with a real OpenGL 3.3 core context in a 1280 x 720 window of the X server
// named by DISPLAY (Xvfb in CI) and read back what the GPU produced.
class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    // RGBA float pixels of the bound read framebuffer, rows bottom-up.
    static std::vector<float> readPixels(int x, int y, int width, int height);
    static std::array<float, 4> readPixel(int x, int y);
    // One integer of GL state (a binding, a capability, ...), -1 when nothing was written.
    static GLint integerState(GLenum name);
    // Level 0 of a 2D RGBA texture, as floats.
    static std::vector<float> readTexture(GLuint texture, int width, int height);
};
