#include "analysis/LifeLiveliness.h"

#include "show/Show.h"
#include "show/Timeline.h"
#include "support/GlTestContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

float encoded(bool alive, unsigned age, unsigned generation)
{
    return 2.0f + static_cast<float>(generation * 512 + (alive ? 256 : 0) + age);
}

std::vector<float> grid(int liveCells, unsigned generation)
{
    std::vector<float> texels(32 * 32 * 4, 0.5f);
    for (int cell = 0; cell < 32 * 32; ++cell)
        texels[cell * 4 + 3] = encoded(cell < liveCells, 7, generation);
    return texels;
}

}  // namespace

TEST(LifeLivelinessTest, ReadsTheCellEncodingOfTheLifeShader)
{
    EXPECT_TRUE(LifeLiveliness::isAlive(encoded(true, 0, 0)));
    EXPECT_TRUE(LifeLiveliness::isAlive(encoded(true, 255, 1599)));
    EXPECT_FALSE(LifeLiveliness::isAlive(encoded(false, 255, 1599)));
    // Pictures are not cells, whatever their alpha.
    for (float alpha : {0.0f, 1.0f, 1.99f, 258.5f, -256.0f, 3e7f})
        EXPECT_FALSE(LifeLiveliness::isAlive(alpha)) << alpha;
}

TEST(LifeLivelinessTest, CountsLiveAndChangedCellsAndTheLongestStillRun)
{
    LifeLiveliness liveliness;
    const int liveCounts[] = {10, 10, 10, 10, 12, 12, 3, 3, 3};
    unsigned generation = 0;
    for (int live : liveCounts)
        liveliness.record(grid(live, generation++));

    ASSERT_EQ(liveliness.generations.size(), 9u);
    EXPECT_EQ(liveliness.generations[0].live, 10);
    EXPECT_EQ(liveliness.generations[0].changed, 10);
    EXPECT_EQ(liveliness.generations[1].changed, 0);
    EXPECT_EQ(liveliness.generations[4].changed, 2);
    EXPECT_EQ(liveliness.generations[6].changed, 9);
    EXPECT_EQ(liveliness.longestUnchangedRun, 3);
    EXPECT_EQ(liveliness.fewestLive, 3);
    EXPECT_EQ(liveliness.fewestLiveAt, 6);
}

using LifeLivelinessShowTest = GlTest;

// The show's own automaton from the real seed, the last 32 x 32 metaballs picture of scene 1,
// through the 1600 generations of scenes 2 and 3: the shader files must keep it moving and
// populated all the way. Only the grid counts, so the frames advance without their pictures.
TEST_F(LifeLivelinessShowTest, FromTheLastMetaballsPictureTheGridStaysLivelyFor1600Generations)
{
    Show show;
    double clock = 0.0;
    for (int frame = 0; frame < metaballsFrames - 1; ++frame)
        clock += clockStep;
    show.advanceWithoutPicture(clock);
    clock += clockStep;

    LifeLiveliness liveliness;
    for (int generation = 0; generation < lifeFrames + torusFrames; ++generation, clock += clockStep) {
        show.advanceWithoutPicture(clock);
        glFinish();  // the software rasterizer now and then reads back a stale grid without it
        liveliness.record(readTexture(show.lifeTarget.texture, 32, 32));
    }

    ASSERT_EQ(liveliness.generations.size(), 1600u);
    EXPECT_LE(liveliness.longestUnchangedRun, 50);
    EXPECT_GE(liveliness.fewestLive, 52) << "5 % of 1024 cells, first reached at generation "
                                         << liveliness.fewestLiveAt + 1;
}
