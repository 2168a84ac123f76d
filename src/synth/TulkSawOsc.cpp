/*
 * Generates the sawtooth by adding a fixed step to a ramp after each sample, keeping the ramp
 * between blocks.
 */
#include "synth/TulkSawOsc.h"

TulkSawOsc::~TulkSawOsc() = default;

void TulkSawOsc::setFrequency(std::int32_t hz)
{
    frequency = hz;
    // The ramp spans 2 per period: 441 Hz at a sampleRate of 44100 gives a step of 0.02.
    const float rampPerSecond = static_cast<float>(static_cast<double>(hz) * 2.0);
    phaseStep = rampPerSecond / static_cast<float>(sampleRate);
}

void TulkSawOsc::generate(std::vector<float>& block)
{
    float currentRamp = ramp;
    const float step = phaseStep;
    fillBlock(block, [&](float currentLevel) {
        const float sample = currentRamp * currentLevel;
        currentRamp = currentRamp + step;
        if (currentRamp >= 1.0f) {
            currentRamp = -1.0f;  // the overshoot is dropped on purpose
        }
        return sample;
    });
    ramp = currentRamp;
}
