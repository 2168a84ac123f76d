#pragma once

#include "synth/Random15.h"
#include "synth/TulkGenerator.h"

// Gaussian noise by the Box-Muller transform, standard deviation 70 x level. Pitch has no
// effect. Each oscillator draws from its own generator, so the noise is reproducible.
class TulkNoiseOsc : public TulkGenerator {
public:
    void generate(std::vector<float>& block) override;
    void setFrequency(std::int32_t hz) override;
    ~TulkNoiseOsc() override;

    Random15 random;
};
