// What the demo's Life shader files do with a picture and with their own cell states.
#include "show/FullscreenQuad.h"
#include "effects/LifeSimulation.h"
#include "gl/RenderTarget.h"
#include "support/GlTestContext.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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

// The automaton's rule, one generation at a time, on hand-placed patterns: Conway's B3/S23 on
// the 32 x 32 torus, plus FS_Life.glsl's rare births on exactly two neighbours where its hash
// says. Every cell of the grid is checked after every step.
namespace {

using Grid = std::array<bool, 32 * 32>;
using Place = std::pair<int, int>;

bool& at(Grid& grid, int x, int y) { return grid[static_cast<size_t>(((y & 31) * 32) + (x & 31))]; }
bool at(const Grid& grid, int x, int y) { return grid[static_cast<size_t>(((y & 31) * 32) + (x & 31))]; }

int neighbours(const Grid& grid, int x, int y)
{
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            count += (dx != 0 || dy != 0) && at(grid, x + dx, y + dy);
    return count;
}

Grid conwayStep(const Grid& grid)
{
    Grid next{};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int n = neighbours(grid, x, y);
            at(next, x, y) = n == 3 || (n == 2 && at(grid, x, y));
        }
    return next;
}

// FS_Life.glsl's hash, and its rare birth of a dead cell with exactly two neighbours.
std::uint32_t lifeHash(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

bool rareBirth(int x, int y, unsigned generation)
{
    const std::uint32_t generationHash = lifeHash(generation * 0x9e3779b9u + 1u);
    return (lifeHash(static_cast<std::uint32_t>(x + 32 * y) ^ generationHash) & 1023u) < 45u;
}

// The dead cells with exactly two neighbours that the rare births bring to life in `generation`.
std::vector<Place> rareBirths(const Grid& grid, unsigned generation)
{
    std::vector<Place> born;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (!at(grid, x, y) && neighbours(grid, x, y) == 2 && rareBirth(x, y, generation))
                born.emplace_back(x, y);
    return born;
}

Grid placed(const std::vector<Place>& cells, Place origin)
{
    Grid grid{};
    for (auto [x, y] : cells)
        at(grid, origin.first + x, origin.second + y) = true;
    return grid;
}

// Every cell a state of `generation` with age 0: no neighbourhood is quiet, so no gliders are
// dropped in for the first 16 generations.
std::vector<float> encoded(const Grid& grid, unsigned generation)
{
    std::vector<float> texels(32 * 32 * 4, 0.0f);
    for (size_t cell = 0; cell < grid.size(); ++cell)
        texels[cell * 4 + 3] = 2.0f + static_cast<float>(generation * 512u + (grid[cell] ? 256u : 0u));
    return texels;
}

Grid aliveCells(const std::vector<float>& texels)
{
    Grid grid{};
    for (size_t cell = 0; cell < grid.size(); ++cell)
        grid[cell] = decode(texels[cell * 4 + 3]).alive;
    return grid;
}

std::string drawn(const Grid& grid)
{
    std::string text;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            text += at(grid, x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

constexpr unsigned firstGeneration = 100;
constexpr int stepsChecked = 12;

// The first origin from which the pattern runs `stepsChecked` generations of plain B3/S23
// without a rare birth, so that its test needs no exceptions. The scan starts at (30, 30), where
// patterns straddle the wrapping edges and a glider crosses them.
std::optional<Place> quietOrigin(const std::vector<Place>& cells)
{
    for (int i = 0; i < 32 * 32; ++i) {
        const Place origin{(30 + i % 32) & 31, (30 + i / 32) & 31};
        Grid grid = placed(cells, origin);
        bool quiet = true;
        for (int step = 1; step <= stepsChecked && quiet; ++step) {
            quiet = rareBirths(grid, firstGeneration + step).empty();
            grid = conwayStep(grid);
        }
        if (quiet)
            return origin;
    }
    return std::nullopt;
}

struct Pattern {
    const char* name;
    std::vector<Place> cells;
    int period;        // generations until it looks the same again ...
    Place travel;      // ... moved by this many cells
};

const Pattern patterns[] = {
    {"block", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 1, {0, 0}},
    {"blinker", {{0, 1}, {1, 1}, {2, 1}}, 2, {0, 0}},
    {"glider", {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, 4, {1, 1}},
};

}  // namespace

TEST_F(LifeShaderTest, PatternsFollowConwaysRuleCellForCellAcrossTheEdges)
{
    for (const Pattern& pattern : patterns) {
        SCOPED_TRACE(pattern.name);
        const std::optional<Place> origin = quietOrigin(pattern.cells);
        ASSERT_TRUE(origin.has_value()) << "no place on the grid is free of rare births";
        const Grid start = placed(pattern.cells, *origin);
        seed(encoded(start, firstGeneration));
        Grid expected = start;
        for (int step = 1; step <= stepsChecked; ++step) {
            const auto texels = this->step();
            expected = conwayStep(expected);
            ASSERT_EQ(drawn(aliveCells(texels)), drawn(expected)) << "generation " << step;
            ASSERT_EQ(decode(texels[3]).generation, firstGeneration + step);
        }
        // The reference keeps the textbook shapes: still, oscillating, travelling.
        Grid travelled{};
        const int periods = stepsChecked / pattern.period;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                at(travelled, x + pattern.travel.first * periods, y + pattern.travel.second * periods) =
                    at(start, x, y);
        EXPECT_EQ(drawn(expected), drawn(travelled));
    }
}

// Two cells two apart leave three dead cells with exactly two neighbours between them (the
// middle one and those above and below it); the two die of loneliness. Under B3/S23 the grid
// is empty next; a birth on two neighbours happens only where the rare births' hash says.
TEST_F(LifeShaderTest, ADeadCellWithTwoNeighboursIsBornOnlyByARareBirth)
{
    const std::vector<Place> pair = {{0, 1}, {2, 1}};
    const unsigned generation = firstGeneration + 1;
    std::optional<Place> quiet;
    std::optional<Place> middleOnly;
    for (int i = 0; i < 32 * 32 && !(quiet && middleOnly); ++i) {
        const Place origin{i % 32, i / 32};
        const std::vector<Place> born = rareBirths(placed(pair, origin), generation);
        if (born.empty() && !quiet)
            quiet = origin;
        if (born == std::vector<Place>{{(origin.first + 1) & 31, (origin.second + 1) & 31}} && !middleOnly)
            middleOnly = origin;
    }
    ASSERT_TRUE(quiet && middleOnly);

    seed(encoded(placed(pair, *quiet), firstGeneration));
    EXPECT_EQ(drawn(aliveCells(step())), drawn(Grid{}));

    seed(encoded(placed(pair, *middleOnly), firstGeneration));
    EXPECT_EQ(drawn(aliveCells(step())), drawn(placed({{1, 1}}, *middleOnly)));
}
