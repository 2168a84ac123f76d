#include "app/Show.h"
#include "support/GlTestContext.h"

#include <cmath>

namespace {

using MetaballsSceneTest = GlTest;

constexpr double lastClockOfScene1 = 19.99999999999993;

// The last 32 x 32 metaballs picture of scene 1 is what the Life scene starts from.
TEST_F(MetaballsSceneTest, LifeTargetHoldsTheSmallRenderAtTheSceneClock)
{
    Show show;
    show.drawFrame(lastClockOfScene1);
    const auto seeded = readTexture(show.lifeTarget.texture, 32, 32);

    std::mt19937 engine(53236);
    Metaballs reference(engine, "src/VS_Metaballs.glsl", "src/FS_Metaballs.glsl");
    RenderTarget target(32, 32);
    target.bind();
    glBindVertexArray(show.quad.quadVertexArray);
    reference.draw(static_cast<float>(lastClockOfScene1), 1.0f, show.quad.quadBuffer);
    target.unbind();
    EXPECT_EQ(readTexture(target.texture, 32, 32), seeded);
}

TEST_F(MetaballsSceneTest, FirstFrameShowsTheMetaballsPictureUnchanged)
{
    Show show;
    show.drawFrame(0.0);
    const auto window = readPixels(0, 0, 1280, 720);
    const auto picture = readTexture(show.frameTarget.texture, 1280, 720);
    int differing = 0;
    for (size_t i = 0; i < window.size(); i += 4)
        for (size_t channel = 0; channel < 3; ++channel)
            differing += std::fabs(window[i + channel] - std::min(picture[i + channel], 1.0f)) > 0.6f / 255.0f;
    EXPECT_EQ(differing, 0);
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
