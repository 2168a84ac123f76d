/*
 * Checks how random engine outputs become the waves that drive the balls, using static functions
 * alone, so no GL context is needed. The tests follow the data: raw outputs, the wave made from
 * four of them, its value at a time, then the bounds of the whole set. The known numbers hold for
 * one seed only, and tests share no engine, so their order does not matter.
 */
#include "effects/Metaballs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::uint32_t seed = 53236;

// The first five waves are the channels of ball 0, because a wave's channel is its index modulo 5.
std::array<BallWave, 5> firstBallWaves()
{
    std::mt19937 engine(seed);
    const Metaballs::Waves waves = Metaballs::pickWaves(engine);
    return {waves[0], waves[1], waves[2], waves[3], waves[4]};
}

TEST(MetaballsWaves, SeedGivesTheKnownFirstOutputs)
{
    std::mt19937 engine(seed);
    EXPECT_EQ(engine(), 2308958676u);
    EXPECT_EQ(engine(), 3739386745u);
    EXPECT_EQ(engine(), 88075729u);
    EXPECT_EQ(engine(), 3392593730u);
}

TEST(MetaballsWaves, FirstWaveOfBallZero)
{
    // The outputs are used in field order, each scaled by 2^32: 2308958676 gives 0.5376, so
    // frequency is 0.5 + 3.5 * 0.5376 = 2.3816. The third, 0.0205, gives offset -0.4795.
    const BallWave wave = firstBallWaves()[0];
    EXPECT_NEAR(wave.frequency, 2.3815873f, 1e-6f);
    EXPECT_NEAR(wave.phase, 5.4704165f, 1e-6f);
    EXPECT_NEAR(wave.offset, -0.4794933f, 1e-6f);
    EXPECT_NEAR(wave.amplitude, 0.7898998f, 1e-6f);
}

TEST(MetaballsWaves, BallZeroValuesAtTimeZeroAndTen)
{
    struct Case {
        float time;
        std::array<float, 5> values;
    };
    // A value is offset + amplitude * sin(frequency * time + phase). Channel 0 at time 0: -0.4795
    // + 0.7899 * sin(5.4704) = -1.0531.
    const Case cases[] = {
        {0.0f, {-1.0531132f, 1.1019315f, 0.0380390f, 0.0585920f, 0.0897596f}},
        {10.0f, {-1.1492257f, 0.5275333f, 0.1933109f, 0.0777012f, 0.5891727f}},
    };
    const auto waves = firstBallWaves();
    for (const Case& c : cases)
        for (int channel = 0; channel < 5; ++channel)
            EXPECT_NEAR(waves[channel].valueAt(c.time), c.values[channel], 2e-6f)
                << "time " << c.time << ", channel " << channel;
}

TEST(MetaballsWaves, TakesExactly160Outputs)
{
    std::mt19937 engine(seed);
    std::mt19937 reference(seed);
    Metaballs::pickWaves(engine);
    // 40 waves of four outputs each; one draw more or fewer would shift everything later taken
    // from the same engine.
    reference.discard(160);
    EXPECT_EQ(engine(), reference());
}

TEST(MetaballsWaves, ExtremeOutputsGiveTheEndsOfEveryRange)
{
    constexpr std::uint32_t low = 0;
    constexpr std::uint32_t high = std::numeric_limits<std::uint32_t>::max();
    struct Case {
        int channel;
        std::uint32_t output;
        BallWave expected;
    };
    const Case cases[] = {
        {0, low, {0.5f, 0.0f, -0.5f, 0.0f}},
        {2, low, {0.5f, 0.0f, -0.5f, 0.0f}},
        {3, low, {0.1f, 0.0f, 0.075f, 0.035f}},
        {4, low, {0.2f, 0.0f, 0.25f, 0.1f}},
        {1, high, {4.0f, 6.2831855f, 0.5f, 1.0f}},
        {3, high, {1.0f, 6.2831855f, 0.105f, 0.06f}},
        {4, high, {2.0f, 6.2831855f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        const BallWave wave = Metaballs::waveFromOutputs(c.channel, {c.output, c.output, c.output, c.output});
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << ", output " << c.output);
        EXPECT_FLOAT_EQ(wave.frequency, c.expected.frequency);
        EXPECT_FLOAT_EQ(wave.phase, c.expected.phase);
        EXPECT_FLOAT_EQ(wave.offset, c.expected.offset);
        EXPECT_FLOAT_EQ(wave.amplitude, c.expected.amplitude);
    }
    // The low ends of the centre channels are exact.
    const BallWave lowest = Metaballs::waveFromOutputs(0, {low, low, low, low});
    // EXPECT_EQ, because EXPECT_FLOAT_EQ above would let a few units of rounding pass.
    EXPECT_EQ(lowest.frequency, 0.5f);
    EXPECT_EQ(lowest.phase, 0.0f);
    EXPECT_EQ(Metaballs::waveFromOutputs(0, {high, high, high, high}).frequency, 4.0f);
}

TEST(MetaballsWaves, EveryWaveStaysInsideItsChannelRange)
{
    std::mt19937 engine(seed);
    const Metaballs::Waves waves = Metaballs::pickWaves(engine);
    struct Range {
        float low;
        float high;
    };
    // Widest offset plus or minus widest amplitude: channel 3 spans 0.075 - 0.06 = 0.015 to 0.105
    // + 0.06 = 0.165.
    const Range ranges[] = {{-1.5f, 1.5f}, {-1.5f, 1.5f}, {-1.5f, 1.5f}, {0.015f, 0.165f}, {-0.25f, 1.0f}};
    for (int index = 0; index < Metaballs::valueCount; ++index) {
        const BallWave& wave = waves[index];
        const Range range = ranges[index % Metaballs::channelCount];
        EXPECT_GE(wave.offset - wave.amplitude, range.low - 1e-6f) << "wave " << index;
        EXPECT_LE(wave.offset + wave.amplitude, range.high + 1e-6f) << "wave " << index;
    }
}

}  // namespace
