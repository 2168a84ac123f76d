#include "show/Show.h"
#include "show/Timeline.h"
#include "gl/OffscreenFramebuffer.h"
#include "gl/ScreenFramebuffer.h"
#include "support/GlTestContext.h"
#include "FrameCode.h"

#include <cmath>

namespace {

constexpr double lastClockOfScene1 = 19.99999999999993;

// The frames drawn into a framebuffer of the window's layout in place of the window, whose rows
// the driver stores the other way up: drawn there, a few edge pixels round differently from
// the float target's.
class OffscreenWindow {
public:
    OffscreenWindow() { setScreenFramebuffer(frame.framebuffer); }
    ~OffscreenWindow() { setScreenFramebuffer(0); }
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;

    OffscreenFramebuffer frame{1280, 720};
};

class MetaballsSceneTest : public GlTest {
protected:
    // The wide metaballs picture of `clock` in the show's float target, as the pixelizer reads it.
    static std::vector<float> floatPicture(Show& show, double clock);
    // The frame of `clock` drawn by hand: the float target through the pixelizer.
    static std::vector<float> pixelizedFrame(Show& show, double clock);
};

std::vector<float> MetaballsSceneTest::floatPicture(Show& show, double clock)
{
    show.frameTarget.bind();
    show.metaballs.draw(static_cast<float>(clock), 16.0f / 9.0f, show.quad.quadBuffer);
    show.frameTarget.unbind();
    return readTexture(show.frameTarget.texture, 1280, 720);
}

std::vector<float> MetaballsSceneTest::pixelizedFrame(Show& show, double clock)
{
    floatPicture(show, clock);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
    glViewport(0, 0, 1280, 720);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    show.pixelizer.draw(show.quad.quadBuffer, show.frameTarget.texture, imageBurnAt(clock), pixelBurnAt(clock));
    return readPixels(0, 0, 1280, 720);
}

// The last 32 x 32 metaballs picture of scene 1 is what the Life scene starts from. Every frame
// draws it unburnt, however burnt the window's picture is.
TEST_F(MetaballsSceneTest, LifeTargetHoldsTheSmallRenderAtTheSceneClock)
{
    Show show;
    std::mt19937 engine(53236);
    Metaballs reference(engine, "src/VS_Metaballs.glsl", "src/FS_Metaballs.glsl");
    RenderTarget target(32, 32);
    for (double clock : {14.0, lastClockOfScene1}) {
        show.drawFrame(clock);
        const auto seeded = readTexture(show.lifeTarget.texture, 32, 32);
        target.bind();
        glBindVertexArray(show.quad.quadVertexArray);
        reference.draw(static_cast<float>(clock), 1.0f, show.quad.quadBuffer);
        target.unbind();
        EXPECT_EQ(readTexture(target.texture, 32, 32), seeded) << "clock " << clock;
    }
}

// Every frame of scene 1 is the wide metaballs picture in frameTarget, shown in the window
// through the pixelizer with both burns as the clock has them, burning or not.
TEST_F(MetaballsSceneTest, EveryFrameIsTheFloatTargetThroughThePixelizer)
{
    const OffscreenWindow window;
    Show show;
    for (double clock : {0.0, 7.5, 13.0, 15.975, 18.975, 19.5, lastClockOfScene1}) {
        show.drawFrame(clock);
        const auto drawn = readPixels(0, 0, 1280, 720);
        const auto reference = pixelizedFrame(show, clock);
        EXPECT_TRUE(drawn == reference) << "clock " << clock;
    }
}

// Where the metaballs pass drew a ball, the window shows its picture. Where its rays missed, the
// picture holds -1 - their glow, and the window shows the pixelizer's sky with the glow over it;
// around the block the pixelizer draws the same sky, so the colours run on across the block's
// edges as they do inside it.
TEST_F(MetaballsSceneTest, FirstFrameShowsTheMetaballsPictureAndTheSameSkyAroundIt)
{
    const OffscreenWindow offscreen;
    Show show;
    show.drawFrame(0.0);
    const auto window = readPixels(0, 0, 1280, 720);
    const auto picture = floatPicture(show, 0.0);
    const float centreAlpha = picture[(360 * 1280 + 640) * 4 + 3];
    ASSERT_GE(centreAlpha, 2.0f);
    const CellBlock block = decodedFrame(centreAlpha).block;
    ASSERT_LE(block.x0, 16);
    ASSERT_GT(block.x1, 16);
    ASSERT_LE(block.y0, 9);
    ASSERT_GT(block.y1, 9);

    int differing = 0;
    int balls = 0;
    int misses = 0;
    for (int y = block.y0 * 40; y < block.y1 * 40; ++y)
        for (int x = block.x0 * 40; x < block.x1 * 40; ++x) {
            const size_t i = (static_cast<size_t>(y) * 1280 + x) * 4;
            if (picture[i] <= -1.0f && picture[i + 1] <= -1.0f && picture[i + 2] <= -1.0f) {
                ++misses;
                continue;
            }
            ++balls;
            for (int channel = 0; channel < 3; ++channel)
                differing += std::fabs(window[i + channel] - std::min(picture[i + channel], 1.0f)) > 0.6f / 255.0f;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(balls, 0);
    EXPECT_GT(misses, 0);

    // Along each edge of the block inside the window: the step from the last pixel inside to the
    // first outside, against the step between the last two inside.
    const auto at = [&](int x, int y, int channel) { return window[(static_cast<size_t>(y) * 1280 + x) * 4 + channel]; };
    double acrossEdges = 0.0;
    double insideEdges = 0.0;
    int edgePixels = 0;
    const auto addEdge = [&](int inside, int outside, int inner, bool vertical, int from, int to) {
        for (int along = from; along < to; ++along)
            for (int channel = 0; channel < 3; ++channel) {
                const auto pixel = [&](int across) { return vertical ? at(across, along, channel) : at(along, across, channel); };
                acrossEdges += std::fabs(pixel(outside) - pixel(inside));
                insideEdges += std::fabs(pixel(inside) - pixel(inner));
                ++edgePixels;
            }
    };
    if (block.x0 > 0)
        addEdge(block.x0 * 40, block.x0 * 40 - 1, block.x0 * 40 + 1, true, block.y0 * 40, block.y1 * 40);
    if (block.x1 < 32)
        addEdge(block.x1 * 40 - 1, block.x1 * 40, block.x1 * 40 - 2, true, block.y0 * 40, block.y1 * 40);
    if (block.y0 > 0)
        addEdge(block.y0 * 40, block.y0 * 40 - 1, block.y0 * 40 + 1, false, block.x0 * 40, block.x1 * 40);
    if (block.y1 < 18)
        addEdge(block.y1 * 40 - 1, block.y1 * 40, block.y1 * 40 - 2, false, block.x0 * 40, block.x1 * 40);
    ASSERT_GT(edgePixels, 0) << "the first frame's block covers the whole window";
    EXPECT_LT(acrossEdges / edgePixels, insideEdges / edgePixels + 1.0 / 255.0);
}

// On the last frame of scene 1 both burns are full: the window is a mosaic of flat cells.
TEST_F(MetaballsSceneTest, LastFrameIsAMosaicOfFlatCells)
{
    Show show;
    show.drawFrame(lastClockOfScene1);
    const auto window = readPixels(0, 0, 1280, 720);
    int cellsWithDetail = 0;
    for (int cellY = 0; cellY < 18; ++cellY)
        for (int cellX = 0; cellX < 32; ++cellX) {
            const float* first = &window[((cellY * 40 + 1) * 1280 + cellX * 40 + 1) * 4];
            bool flat = true;
            for (int y = cellY * 40 + 1; y < cellY * 40 + 39 && flat; ++y)
                for (int x = cellX * 40 + 1; x < cellX * 40 + 39 && flat; ++x)
                    for (int channel = 0; channel < 3; ++channel)
                        flat = flat && window[(y * 1280 + x) * 4 + channel] == first[channel];
            cellsWithDetail += !flat;
        }
    EXPECT_EQ(cellsWithDetail, 0);
}

}  // namespace
