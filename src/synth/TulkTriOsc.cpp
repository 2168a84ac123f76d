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
    for (float& sample : block) {
        stepEnvelope();
        const float c = static_cast<float>(static_cast<double>(phase) * twoOverPi);
        const float s = c < 0.0f ? static_cast<float>(static_cast<double>(c) + 1.0)
                                 : static_cast<float>(1.0 - static_cast<double>(c));
        sample = s * level;
        phase = phaseStep + phase;
        if (static_cast<double>(phase) >= kPi) {
            phase = static_cast<float>(static_cast<double>(phase) - kTwoPi);
        }
    }
}
