#include "synth/TulkNoiseOsc.h"

#include "synth/TulkPhase.h"

#include <cmath>

TulkNoiseOsc::~TulkNoiseOsc() = default;

void TulkNoiseOsc::setFrequency(std::int32_t hz)
{
    frequency = hz;
}

void TulkNoiseOsc::generate(std::vector<float>& block)
{
    Random15 draws = random;
    fillBlock(block, [&](float currentLevel) {
        // u1 must lie in (0, 1]: the logarithm of 0 is not finite, so a 0 is drawn again.
        std::int32_t r1 = draws.next();
        while (r1 == 0) {
            r1 = draws.next();
        }
        const std::int32_t r2 = draws.next();
        const float u1 = static_cast<float>(r1) / 32767.0f;
        const float u2 = static_cast<float>(r2) / 32767.0f;
        float g = static_cast<float>(std::log(static_cast<double>(u1)));
        g = g * -2.0f;
        const float m = static_cast<float>(std::sqrt(static_cast<double>(g)));
        const double angle = static_cast<double>(u2) * kTwoPi;
        const double gaussian = static_cast<double>(m) * std::cos(angle);
        return static_cast<float>(gaussian * static_cast<double>(currentLevel) * 70.0);
    });
    random = draws;
}
