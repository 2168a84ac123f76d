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
    dutyPhase = static_cast<float>(static_cast<double>(fraction) * kTwoPi);
}

void TulkSquareOsc::generate(std::vector<float>& block)
{
    for (float& sample : block) {
        stepEnvelope();
        phase = phase + phaseStep;
        if (static_cast<double>(phase) >= kTwoPi) {
            phase = 0.0f;
        }
        sample = phase >= dutyPhase ? level * -1.0f : level;
    }
}
