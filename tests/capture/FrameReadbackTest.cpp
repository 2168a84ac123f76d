#include "support/GlTestContext.h"

#include "capture/FrameReadback.h"

#include <array>
#include <cstdint>

namespace {

using FrameReadbackTest = GlTest;

// The whole window in one colour, its top ten rows in another.
void drawPicture(std::array<float, 3> whole, std::array<float, 3> top)
{
    glClearColor(whole[0], whole[1], whole[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 720 - 10, 1280, 10);
    glClearColor(top[0], top[1], top[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// Pixel (x, row) of a read-back picture, rows counted from the bottom, as B, G, R, A.
std::array<int, 4> bgra(const std::uint8_t* pixels, int x, int rowFromBottom)
{
    const std::uint8_t* p = pixels + (static_cast<std::size_t>(rowFromBottom) * 1280 + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// What the encoder is told it gets: BGRA bytes, the bottom row first.
TEST_F(FrameReadbackTest, PixelsAreBgraWithTheBottomRowFirst)
{
    drawPicture({0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f});
    FrameReadback readback(1280, 720, 2);
    readback.start(0);
    const std::uint8_t* pixels = readback.map(0);
    for (int row : {0, 709})
        EXPECT_EQ(bgra(pixels, 640, row), (std::array<int, 4>{255, 0, 0, 255})) << "blue, row " << row;
    for (int row : {710, 719})
        EXPECT_EQ(bgra(pixels, 640, row), (std::array<int, 4>{0, 0, 255, 255})) << "red, row " << row;
    EXPECT_EQ(integerState(GL_PIXEL_PACK_BUFFER_BINDING), 0) << "plain glReadPixels calls would write into the buffer";
}

// Each buffer keeps its own picture while the others are filled, and a buffer mapped earlier
// takes a new picture.
TEST_F(FrameReadbackTest, EveryBufferHoldsThePictureStartedIntoIt)
{
    FrameReadback readback(1280, 720, 3);
    const std::array<std::array<float, 3>, 3> colours = {{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    const std::array<std::array<int, 4>, 3> expected = {{{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}}};
    for (int i = 0; i < 3; ++i) {
        drawPicture(colours[static_cast<std::size_t>(i)], colours[static_cast<std::size_t>(i)]);
        readback.start(i);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bgra(readback.map(i), 100, 100), expected[static_cast<std::size_t>(i)]) << "buffer " << i;

    drawPicture({1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f});
    readback.start(0);
    EXPECT_EQ(bgra(readback.map(0), 100, 100), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(bgra(readback.map(1), 100, 100), expected[1]) << "buffer 1 changed with buffer 0";
}

}  // namespace
