// What the demo's Life shader files do with a picture and with their own cell states.
#include "app/FullscreenQuad.h"
#include "effects/LifeSimulation.h"
#include "gl/RenderTarget.h"
#include "support/GlTestContext.h"

#include <cmath>
#include <vector>

namespace {

// The cell encoding of FS_Life.glsl: alpha = 2 + generation * 512 + alive * 256 + age.
struct Cell {
    bool alive;
    unsigned age;
    unsigned generation;
};

bool isState(float alpha) { return alpha >= 2.0f && alpha == std::floor(alpha); }

Cell decode(float alpha)
{
    const auto code = static_cast<unsigned>(alpha - 2.0f);
    return {((code >> 8) & 1u) != 0, code & 255u, code >> 9};
}

// A dim, non-black background with a lit ball of radius 8 around (10, 20), brightest at its top.
std::vector<float> ballPicture(float scale, float alpha)
{
    std::vector<float> texels(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            float* t = &texels[(y * 32 + x) * 4];
            const float d = std::hypot(x + 0.5f - 10.0f, y + 0.5f - 20.0f);
            const float lit = d < 8.0f ? 0.5f + 0.5f * (1.0f - d / 8.0f) : 0.0f;
            t[0] = scale * (0.2f + 0.8f * lit);
            t[1] = scale * (0.15f + 0.6f * lit);
            t[2] = scale * (0.3f + 0.2f * lit);
            t[3] = alpha;
        }
    }
    return texels;
}

bool insideBall(int x, int y) { return std::hypot(x + 0.5f - 10.0f, y + 0.5f - 20.0f) < 8.0f; }

}  // namespace

class LifeShaderTest : public GlTest {
protected:
    void TearDown() override { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

    void seed(const std::vector<float>& picture)
    {
        glBindTexture(GL_TEXTURE_2D, target.texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 32, 32, GL_RGBA, GL_FLOAT, picture.data());
    }
    std::vector<float> step()
    {
        life.step(quad.quadBuffer, target, quad.quadVertexArray);
        return readTexture(target.texture, 32, 32);
    }
    static int liveCells(const std::vector<float>& texels)
    {
        int live = 0;
        for (size_t i = 3; i < texels.size(); i += 4)
            live += decode(texels[i]).alive;
        return live;
    }

    FullscreenQuad quad;
    RenderTarget target{32, 32};
    LifeSimulation life{"src/VS_Life.glsl", "src/FS_Life.glsl", "src/VS_LifeShade.glsl", "src/FS_LifeShade.glsl"};
};

TEST_F(LifeShaderTest, APictureIsReadAsSoupWhereItIsBrightAndGlidersWhereItIsDark)
{
    seed(ballPicture(1.0f, 1.0f));
    const auto cells = step();
    int insideAlive = 0;
    int outsideAlive = 0;
    int insideCells = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float alpha = cells[(y * 32 + x) * 4 + 3];
            ASSERT_TRUE(isState(alpha)) << x << "," << y;
            const Cell cell = decode(alpha);
            EXPECT_EQ(cell.generation, 0u);
            insideCells += insideBall(x, y);
            (insideBall(x, y) ? insideAlive : outsideAlive) += cell.alive;
        }
    }
    // The ball is a blob of soup, neither empty nor solid; the dark space has at most one
    // glider per 8 x 8 tile.
    EXPECT_GT(insideAlive, insideCells / 5);
    EXPECT_LT(insideAlive, insideCells * 3 / 4);
    EXPECT_GT(outsideAlive, 0);
    EXPECT_LE(outsideAlive, 16 * 5);
    EXPECT_GT(insideAlive * (1024 - insideCells), 3 * outsideAlive * insideCells) << "soup is denser";
}

TEST_F(LifeShaderTest, TheSeedDependsOnRelativeBrightnessNotOnScaleOrAlpha)
{
    seed(ballPicture(1.0f, 1.0f));
    const auto reference = step();
    for (auto [scale, alpha] : {std::pair{0.25f, 1.0f}, std::pair{3.0f, 1.0f}, std::pair{1.0f, 0.0f}, std::pair{1.0f, 1.9f}}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << " alpha " << alpha);
        seed(ballPicture(scale, alpha));
        const auto cells = step();
        int differing = 0;
        for (size_t i = 3; i < cells.size(); i += 4)
            differing += decode(cells[i]).alive != decode(reference[i]).alive;
        EXPECT_LE(differing, 2);
    }
}

TEST_F(LifeShaderTest, CellColoursAreDisplayableAndLiveCellsOutshineDeadOnes)
{
    seed(ballPicture(1.0f, 1.0f));
    for (int generation = 0; generation < 40; ++generation) {
        const auto cells = step();
        float darkestAlive = 10.0f;
        float brightestDead = 0.0f;
        for (size_t i = 0; i < cells.size(); i += 4) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_GE(cells[i + c], 0.0f);
                ASSERT_LE(cells[i + c], 1.0f);
            }
            const float brightness = std::max(cells[i], std::max(cells[i + 1], cells[i + 2]));
            const Cell cell = decode(cells[i + 3]);
            if (cell.alive)
                darkestAlive = std::min(darkestAlive, brightness);
            else
                brightestDead = std::max(brightestDead, brightness);
        }
        ASSERT_GT(darkestAlive, brightestDead) << "generation " << generation;
    }
}

TEST_F(LifeShaderTest, EveryCellCountsGenerationsAndAgesSinceItLastChanged)
{
    seed(ballPicture(1.0f, 1.0f));
    auto previous = step();
    for (unsigned generation = 1; generation < 30; ++generation) {
        const auto cells = step();
        for (size_t i = 3; i < cells.size(); i += 4) {
            const Cell before = decode(previous[i]);
            const Cell after = decode(cells[i]);
            ASSERT_EQ(after.generation, generation);
            if (after.alive == before.alive)
                ASSERT_EQ(after.age, std::min(before.age + 1, 255u));
            else
                ASSERT_EQ(after.age, 0u);
        }
        previous = cells;
    }
}

TEST_F(LifeShaderTest, AFlatPictureBecomesGlidersAndTheGridNeverRunsEmpty)
{
    std::vector<float> white(32 * 32 * 4, 1.0f);
    seed(white);
    const int gliderCells = liveCells(step());
    EXPECT_GE(gliderCells, 5 * 8);
    EXPECT_EQ(gliderCells % 5, 0) << "whole gliders of five cells";
    for (int generation = 0; generation < 300; ++generation)
        ASSERT_GT(liveCells(step()), 0) << "generation " << generation;
}
