/*
 * Drives the four oscillators and their random number generator directly, without a song or a
 * renderer. The tests put an oscillator into a chosen envelope state by writing its public fields,
 * have it generate a block, and compare the floats with hand-computed values. Many comparisons are
 * exact, so a change in rounding or in the order of the float operations fails them even if the
 * sound stays the same. Phase, envelope and random state live in the oscillator and carry on from
 * one generate call to the next.
 */
#include "synth/Random15.h"
#include "synth/TulkNoiseOsc.h"
#include "synth/TulkSawOsc.h"
#include "synth/TulkSquareOsc.h"
#include "synth/TulkTriOsc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <memory>
#include <vector>

namespace {

// The block starts out filled with 123, a value the tonal waves cannot reach, so a sample that is
// left unwritten or added to instead of overwritten shows up in the comparisons.
std::vector<float> generate(TulkGenerator& osc, std::size_t samples)
{
    std::vector<float> block(samples, 123.0f);
    osc.generate(block);
    return block;
}

// Indices where a waveform jumps down (saw reset) or flips from + to - (square).
std::vector<std::size_t> fallingEdges(const std::vector<float>& wave)
{
    std::vector<std::size_t> edges;
    for (std::size_t i = 1; i < wave.size(); ++i) {
        // A saw climbs gently and a square is flat between flips, so a fall of more than 0.5 marks
        // only the reset or the flip, which drop by nearly 2.
        if (wave[i] < wave[i - 1] - 0.5f) {
            edges.push_back(i);
        }
    }
    return edges;
}

// Takes the envelope out of the picture: Sustain holds the level, and at level 1 the block is the
// bare waveform.
void sustainAtFullLevel(TulkGenerator& osc)
{
    osc.state = EnvelopeState::Sustain;
    osc.level = 1.0f;
}

} // namespace

TEST(SawOsc, RampAt440HzStartsAtMinusOneAndRisesByTheStep)
{
    TulkSawOsc saw;
    saw.setFrequency(440);
    sustainAtFullLevel(saw);
    const auto wave = generate(saw, 3);
    EXPECT_EQ(wave[0], -1.0f);
    // The step is 2 x 440 / 44100 = 0.0199546, so the second sample is -1 + 0.0199546.
    EXPECT_FLOAT_EQ(wave[1], -0.98004538f);
    EXPECT_FLOAT_EQ(wave[2], -0.96009076f);
    EXPECT_EQ(saw.frequency, 440);
}

TEST(Oscillators, PeriodIsAWholeNumberOfSamplesForSawAndSquare)
{
    struct Case {
        const char* name;
        std::int32_t hz;
        std::size_t period;
    };
    // The phase is reset at the end of a period, not wrapped, so the length rounds up: 44100 / 440
    // = 100.2 gives 101, 44100 / 261 = 168.97 gives 169, and 44100 / 7902 = 5.6 gives 6.
    const Case cases[] = {{"saw", 440, 101}, {"saw", 261, 169}, {"saw", 7902, 6}, {"square", 440, 101}};
    for (const Case& c : cases) {
        std::unique_ptr<TulkGenerator> osc;
        if (std::string(c.name) == "saw") {
            osc = std::make_unique<TulkSawOsc>();
        } else {
            osc = std::make_unique<TulkSquareOsc>();
        }
        osc->setFrequency(c.hz);
        sustainAtFullLevel(*osc);
        const auto edges = fallingEdges(generate(*osc, 20000));
        // Keeps the loop below from passing on a wave with hardly an edge in it.
        ASSERT_GT(edges.size(), 10u) << c.name << " " << c.hz;
        for (std::size_t i = 1; i < edges.size(); ++i) {
            ASSERT_EQ(edges[i] - edges[i - 1], c.period) << c.name << " " << c.hz << " edge " << i;
        }
    }
}

TEST(SquareOsc, HighWhileTheAdvancedPhaseIsBelowHalfThePeriod)
{
    TulkSquareOsc square;
    square.setFrequency(440);
    sustainAtFullLevel(square);
    const auto wave = generate(square, 101);
    // sample i is taken after i+1 phase steps of 2 pi x 440 / 44100: pi is passed at the 51st
    // step, 2 pi at the 101st, where the phase is reset to 0 and the output is high again
    for (std::size_t i = 0; i < 101; ++i) {
        EXPECT_EQ(wave[i], i < 50 || i == 100 ? 1.0f : -1.0f) << i;
    }
}

TEST(SquareOsc, SetDutyMovesTheFlip)
{
    TulkSquareOsc square;
    square.setDuty(0.25f);
    EXPECT_EQ(square.duty, 0.25f);
    EXPECT_EQ(square.dutyPhase, static_cast<float>(0.25 * 6.283185307179586));
    square.setFrequency(400);  // 110.25 steps per period; a quarter of it is 27.6 steps
    sustainAtFullLevel(square);
    const auto wave = generate(square, 100);
    // Steps 1 to 27 lie below 27.6 and are high. The 100 samples are less than one period, so a
    // second high part cannot add to the count.
    EXPECT_EQ(std::count(wave.begin(), wave.end(), 1.0f), 27);
}

TEST(TriOsc, StartsAtThePeakAndWrapsWithAnExactAveragePeriod)
{
    TulkTriOsc tri;
    tri.setFrequency(440);
    sustainAtFullLevel(tri);
    const auto wave = generate(tri, 441000);
    EXPECT_EQ(wave[0], 1.0f);
    std::size_t peaks = 0;  // local maxima, one per period
    for (std::size_t i = 1; i + 1 < wave.size(); ++i) {
        // The strict test on the left and the loose one on the right count a flat top of two equal
        // samples once.
        if (wave[i] > wave[i - 1] && wave[i] >= wave[i + 1]) {
            ++peaks;
        }
    }
    // 441000 samples at an average period of 100.22 samples
    EXPECT_NEAR(static_cast<double>(peaks), 441000 / 100.22, 1.5);  // a reset would give 4366
    for (float v : wave) {
        ASSERT_LE(std::fabs(v), 1.0f);
    }
}

TEST(TriOsc, PhaseMapsLinearlyToTheWave)
{
    struct Case {
        float phase;
        float expected;
    };
    // The wave is 1 - 2 x |phase| / pi: 1 at phase 0, 0 at half pi on either side, and -1 at both
    // ends.
    const Case cases[] = {{0.0f, 1.0f}, {1.5707964f, 0.0f}, {-1.5707964f, 0.0f}, {3.1415926f, -1.0f}, {-3.1415926f, -1.0f}};
    for (const Case& c : cases) {
        TulkTriOsc tri;
        tri.phase = c.phase;
        sustainAtFullLevel(tri);
        EXPECT_NEAR(generate(tri, 1)[0], c.expected, 1e-6) << c.phase;
    }
}

TEST(Oscillators, NewOscillatorPlaysAtFullLevelBeforeItsFirstNote)
{
    // No frequency is set, so the phases stand still and the three tonal oscillators repeat their
    // first sample.
    TulkSawOsc saw;
    TulkSquareOsc square;
    TulkTriOsc tri;
    for (float v : generate(saw, 500)) {
        ASSERT_EQ(v, -1.0f);
    }
    for (float v : generate(square, 500)) {
        ASSERT_EQ(v, 1.0f);
    }
    for (float v : generate(tri, 500)) {
        ASSERT_EQ(v, 1.0f);
    }
    TulkNoiseOsc noise;
    const auto wave = generate(noise, 200000);
    double sum = 0.0;
    double squares = 0.0;
    for (float v : wave) {
        sum += v;
        squares += static_cast<double>(v) * v;
    }
    const double mean = sum / wave.size();
    // With 200000 samples of deviation 70 the mean strays by about 70 / 447 = 0.16, so these
    // limits are wide enough for rounding yet catch a wrong scale.
    EXPECT_NEAR(mean, 0.0, 1.0);
    EXPECT_NEAR(std::sqrt(squares / wave.size() - mean * mean), 70.0, 1.5);
}

TEST(Random15, FollowsTheCStandardExampleGenerator)
{
    Random15 random;
    // Starting from state 1, one step gives 1103515245 + 12345 = 1103527590, and bits 16 to 30 of
    // that are 16838.
    const std::int32_t expected[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419};
    for (std::int32_t value : expected) {
        EXPECT_EQ(random.next(), value);
    }
}

TEST(NoiseOsc, DrawsTwoValuesPerSampleAndIsTheSameEveryRun)
{
    TulkNoiseOsc first;
    TulkNoiseOsc second;
    second.setFrequency(1000);  // pitch does not matter
    EXPECT_EQ(generate(first, 1000), generate(second, 1000));

    // first sample by hand from the draws 16838 and 5758
    TulkNoiseOsc noise;
    // This is the Box-Muller transform: the radius is the square root of -2 ln u1, the angle is 2
    // pi u2, and the product is scaled by the level 1.0 and by 70. The casts to float between the
    // steps belong to the expected value, because the comparison is exact.
    const float u1 = 16838.0f / 32767.0f;
    const float u2 = 5758.0f / 32767.0f;
    const float g = static_cast<float>(std::log(static_cast<double>(u1))) * -2.0f;
    const float m = static_cast<float>(std::sqrt(static_cast<double>(g)));
    const float expected = static_cast<float>(m * std::cos(u2 * 6.283185307179586) * 1.0 * 70.0);
    EXPECT_EQ(generate(noise, 1)[0], expected);
    // Two generator steps multiplied out, modulo 2^32: (s x a + c) x a + c = s x a x a + c x a +
    // c. It holds only if one sample takes exactly two draws.
    EXPECT_EQ(noise.random.state, Random15{}.state * 1103515245u * 1103515245u + 12345u * 1103515245u + 12345u);
}

TEST(NoiseOsc, EverySampleIsTheTransformOfItsTwoDraws)
{
    // long enough for the draws to take nearly every one of their 32768 values
    TulkNoiseOsc noise;
    noise.state = EnvelopeState::Sustain;
    noise.level = 0.5f;
    const std::vector<float> samples = generate(noise, 300000);
    Random15 draws;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::int32_t r1 = draws.next();
        // The logarithm of 0 is minus infinity, so a zero first draw is skipped. The second draw
        // may be 0, since it only sets the angle.
        while (r1 == 0) {
            r1 = draws.next();
        }
        const float u1 = static_cast<float>(r1) / 32767.0f;
        const float u2 = static_cast<float>(draws.next()) / 32767.0f;
        const float g = static_cast<float>(std::log(static_cast<double>(u1))) * -2.0f;
        const float m = static_cast<float>(std::sqrt(static_cast<double>(g)));
        const double gaussian = static_cast<double>(m) * std::cos(static_cast<double>(u2) * 6.283185307179586);
        const float expected = static_cast<float>(gaussian * 0.5 * 70.0);
        ASSERT_EQ(samples[i], expected) << "sample " << i;
    }
}

TEST(NoiseOsc, AZeroFirstDrawIsDrawnAgain)
{
    TulkNoiseOsc noise;
    // find a generator state whose next draw is 0
    Random15 probe;
    std::uint32_t stateBeforeZero = 0;
    for (int i = 0; i < 1000000; ++i) {
        // next() overwrites the state, so it is saved before the draw that may turn out to be 0.
        const std::uint32_t before = probe.state;
        if (probe.next() == 0) {
            stateBeforeZero = before;
            break;
        }
    }
    ASSERT_NE(stateBeforeZero, 0u);
    noise.random.state = stateBeforeZero;
    const float value = generate(noise, 1)[0];
    EXPECT_TRUE(std::isfinite(value));
    Random15 expectedDraws;
    expectedDraws.state = stateBeforeZero;
    expectedDraws.next();  // the 0, discarded
    expectedDraws.next();  // r1
    expectedDraws.next();  // r2
    // Equal states after three steps show that exactly one extra draw was taken.
    EXPECT_EQ(noise.random.state, expectedDraws.state);
}

// Envelope behaviour, read off the square wave, whose output is +level early in a period.
struct EnvelopeCase {
    const char* name;
    EnvelopeState startState;
    float startLevel;
    float volume;
    float attackSamples;
    float attackStep;
    float releaseStep;
    // Its size also sets how many samples are generated; the repeated values at the end check that
    // the state reached holds its level.
    std::vector<float> expectedLevels;
    EnvelopeState endState;
};

TEST(Envelope, StepsThroughItsStatesSampleBySample)
{
    // The attack adds its step before the first sample and is clamped: with step 0.25 and volume
    // 0.6 the levels are 0.25, 0.5, then 0.6 instead of 0.75. The release subtracts first in the
    // same way, so 0.5 with step 0.125 begins at 0.375.
    const EnvelopeCase cases[] = {
        {"note-on without attack is at volume at once", EnvelopeState::Triggered, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f,
         {0.5f, 0.5f, 0.5f}, EnvelopeState::Sustain},
        {"attack starts at one step, not 0", EnvelopeState::Triggered, 0.0f, 1.0f, 4.0f, 0.25f, 0.0f,
         {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}, EnvelopeState::Sustain},
        {"attack stops exactly at volume", EnvelopeState::Triggered, 0.0f, 0.6f, 4.0f, 0.25f, 0.0f,
         {0.25f, 0.5f, 0.6f, 0.6f}, EnvelopeState::Sustain},
        {"release larger than the level is silent at once", EnvelopeState::Release, 0.5f, 1.0f, 0.0f, 0.0f,
         INFINITY, {0.0f, 0.0f}, EnvelopeState::Idle},
        {"release steps down to silence", EnvelopeState::Release, 0.5f, 1.0f, 0.0f, 0.0f, 0.125f,
         {0.375f, 0.25f, 0.125f, 0.0f, 0.0f}, EnvelopeState::Idle},
        {"release step 0 holds the level", EnvelopeState::Release, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f,
         {0.5f, 0.5f, 0.5f}, EnvelopeState::Release},
        {"sustain ignores a changed volume", EnvelopeState::Sustain, 0.5f, 0.9f, 0.0f, 0.0f, 0.0f,
         {0.5f, 0.5f}, EnvelopeState::Sustain},
        {"idle keeps its level", EnvelopeState::Idle, 1.0f, 0.2f, 0.0f, 0.0f, 0.0f, {1.0f, 1.0f}, EnvelopeState::Idle},
    };
    for (const EnvelopeCase& c : cases) {
        TulkSquareOsc square;
        // At 1 Hz the high half lasts about 22050 samples, so these few samples equal the level
        // itself.
        square.setFrequency(1);
        square.state = c.startState;
        square.level = c.startLevel;
        square.volume = c.volume;
        square.attackSamples = c.attackSamples;
        square.attackStep = c.attackStep;
        square.releaseStep = c.releaseStep;
        EXPECT_EQ(generate(square, c.expectedLevels.size()), c.expectedLevels) << c.name;
        EXPECT_EQ(square.state, c.endState) << c.name;
    }
}

TEST(Envelope, PhaseCarriesOverAcrossBlocksAndNoteOns)
{
    TulkSawOsc whole;
    TulkSawOsc split;
    for (TulkSawOsc* saw : {&whole, &split}) {
        saw->setFrequency(300);
        sustainAtFullLevel(*saw);
    }
    const auto expected = generate(whole, 300);
    auto firstHalf = generate(split, 150);
    // Equality also relies on a new oscillator having volume 1 and no attack, which lifts the
    // level from 0 back to 1 on the first sample. Only the ramp position is then left to differ.
    split.state = EnvelopeState::Triggered;  // a new note does not reset the ramp
    split.level = 0.0f;
    const auto secondHalf = generate(split, 150);
    firstHalf.insert(firstHalf.end(), secondHalf.begin(), secondHalf.end());
    EXPECT_EQ(firstHalf, expected);
}
