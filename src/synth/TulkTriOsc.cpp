/*
 * Generates the triangle by folding a running phase into a line on either side of 0; setFrequency
 * must run again if sampleRate changes, because the step is stored.
 */
#include "synth/TulkTriOsc.h"

#include "synth/TulkPhase.h"

TulkTriOsc::~TulkTriOsc() = default;

void TulkTriOsc::setFrequency(std::int32_t hz)
{
    frequency = hz;
    phaseStep = radiansPerSample(sampleRate, hz);
}

void TulkTriOsc::generate(std::vector<float>& block)
{
    constexpr double twoOverPi = 0.6366197723675813;
    float currentPhase = phase;
    const float step = phaseStep;
    fillBlock(block, [&](float currentLevel) {
        // Scales -pi .. pi to -2 .. 2: a phase of pi / 2 gives c = 1 and s = 0, and -pi / 2 also
        // gives s = 0.
        const float c = static_cast<float>(static_cast<double>(currentPhase) * twoOverPi);
        const float s = c < 0.0f ? static_cast<float>(static_cast<double>(c) + 1.0)
                                 : static_cast<float>(1.0 - static_cast<double>(c));
        const float sample = s * currentLevel;
        currentPhase = step + currentPhase;
        if (static_cast<double>(currentPhase) >= kPi) {
            currentPhase = static_cast<float>(static_cast<double>(currentPhase) - kTwoPi);
        }
        return sample;
    });
    phase = currentPhase;
}
