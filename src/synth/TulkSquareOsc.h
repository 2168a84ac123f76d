#pragma once

#include "synth/TulkGenerator.h"

// +level while the phase is below dutyPhase, -level from there to 2 pi. The phase is reset
// to 0 (not wrapped) at 2 pi, so each period is a whole number of samples.
class TulkSquareOsc : public TulkGenerator {
public:
    void generate(std::vector<float>& block) override;
    void setFrequency(std::int32_t hz) override;
    ~TulkSquareOsc() override;
    virtual void setDuty(float fraction);

    float phaseStep = 0.0f;
    float duty = 0.5f;
    float dutyPhase = 3.1415927f;
};
