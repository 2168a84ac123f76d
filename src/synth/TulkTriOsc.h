#pragma once

#include "synth/TulkGenerator.h"

// A triangle read from a phase running in -pi .. pi: +1 at 0, -1 at +-pi. The phase wraps by
// subtracting 2 pi, so the overshoot carries over and the average period is exact.
class TulkTriOsc : public TulkGenerator {
public:
    void generate(std::vector<float>& block) override;
    void setFrequency(std::int32_t hz) override;
    ~TulkTriOsc() override;

    float phaseStep = 0.0f;
};
