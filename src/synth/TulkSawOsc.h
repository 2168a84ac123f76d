#pragma once

#include "synth/TulkGenerator.h"

// A rising ramp from -1 towards 1 that jumps back to exactly -1 once it reaches 1, so each
// period is a whole number of samples.
class TulkSawOsc : public TulkGenerator {
public:
    void generate(std::vector<float>& block) override;
    void setFrequency(std::int32_t hz) override;
    ~TulkSawOsc() override;

    float phaseStep = 0.0f;
    float ramp = -1.0f;
};
