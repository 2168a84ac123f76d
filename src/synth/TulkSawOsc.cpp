#include "synth/TulkSawOsc.h"

TulkSawOsc::~TulkSawOsc() = default;

void TulkSawOsc::setFrequency(std::int32_t hz)
{
    frequency = hz;
    const float rampPerSecond = static_cast<float>(static_cast<double>(hz) * 2.0);
    phaseStep = rampPerSecond / static_cast<float>(sampleRate);
}

void TulkSawOsc::generate(std::vector<float>& block)
{
    for (float& sample : block) {
        stepEnvelope();
        sample = ramp * level;
        ramp = ramp + phaseStep;
        if (ramp >= 1.0f) {
            ramp = -1.0f;  // the overshoot is dropped on purpose
        }
    }
}
