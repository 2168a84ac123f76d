/*
 * Generates the square wave by comparing a running phase with the flip point that setDuty derives;
 * setFrequency sets the step, and the phase carries over between blocks.
 */
#include "synth/TulkSquareOsc.h"

#include "synth/TulkPhase.h"

TulkSquareOsc::~TulkSquareOsc() = default;

void TulkSquareOsc::setFrequency(std::int32_t hz)
{
    frequency = hz;
    phaseStep = radiansPerSample(sampleRate, hz);
}

void TulkSquareOsc::setDuty(float fraction)
{
    duty = fraction;
    // A fraction of 0.25 flips at about 1.571, leaving the output positive for roughly a quarter
    // of the period.
    dutyPhase = static_cast<float>(static_cast<double>(fraction) * kTwoPi);
}

void TulkSquareOsc::generate(std::vector<float>& block)
{
    float currentPhase = phase;
    const float step = phaseStep;
    const float flipPhase = dutyPhase;
    fillBlock(block, [&](float currentLevel) {
        currentPhase = currentPhase + step;
        if (static_cast<double>(currentPhase) >= kTwoPi) {
            currentPhase = 0.0f;  // reset, not wrapped: every period is whole samples
        }
        return currentPhase >= flipPhase ? currentLevel * -1.0f : currentLevel;
    });
    phase = currentPhase;
}
