#include "support/GlTestContext.h"

#include "capture/FrameReader.h"

namespace {

using FrameReaderTest = GlTest;

// OpenGL's row 0 is the bottom of the window; the reader's row 0 must be the top.
TEST_F(FrameReaderTest, ReturnsTheTopRowFirst)
{
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 720 - 10, 1280, 10);  // the top ten rows
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    FrameReader reader(1280, 720);
    const auto& rgba = reader.readUpright();
    ASSERT_EQ(rgba.size(), 1280u * 720u * 4u);
    auto pixel = [&](int x, int row) { return &rgba[(static_cast<size_t>(row) * 1280 + x) * 4]; };
    for (int row : {0, 9}) {
        EXPECT_EQ(pixel(640, row)[0], 255) << "row " << row;
        EXPECT_EQ(pixel(640, row)[2], 0) << "row " << row;
    }
    for (int row : {10, 719}) {
        EXPECT_EQ(pixel(640, row)[0], 0) << "row " << row;
        EXPECT_EQ(pixel(640, row)[2], 255) << "row " << row;
    }
}

}  // namespace
