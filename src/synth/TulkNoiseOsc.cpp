#include "synth/TulkNoiseOsc.h"

#include "synth/TulkPhase.h"

#include <array>
#include <cmath>
#include <memory>

namespace {

// The transform's logarithm, square root and cosine depend on one 15-bit draw each, so they
// are taken once per process for every possible draw instead of twice per sample: the same
// operations on the same values, so the noise is the same to the bit.
struct BoxMullerTables {
    std::array<float, Random15::max + 1> radius{};   // m from the first draw (0 is never used)
    std::array<double, Random15::max + 1> cosine{};  // cos(u2 x 2 pi) from the second draw
};

std::unique_ptr<const BoxMullerTables> makeBoxMullerTables()
{
    auto tables = std::make_unique<BoxMullerTables>();
    for (std::int32_t draw = 0; draw <= Random15::max; ++draw) {
        const float u = static_cast<float>(draw) / 32767.0f;
        if (draw > 0) {
            float g = static_cast<float>(std::log(static_cast<double>(u)));
            g = g * -2.0f;
            tables->radius[static_cast<std::size_t>(draw)] = static_cast<float>(std::sqrt(static_cast<double>(g)));
        }
        tables->cosine[static_cast<std::size_t>(draw)] = std::cos(static_cast<double>(u) * kTwoPi);
    }
    return tables;
}

const BoxMullerTables& boxMullerTables()
{
    static const std::unique_ptr<const BoxMullerTables> tables = makeBoxMullerTables();
    return *tables;
}

} // namespace

TulkNoiseOsc::~TulkNoiseOsc() = default;

void TulkNoiseOsc::setFrequency(std::int32_t hz)
{
    frequency = hz;
}

void TulkNoiseOsc::generate(std::vector<float>& block)
{
    const BoxMullerTables& tables = boxMullerTables();
    Random15 draws = random;
    fillBlock(block, [&](float currentLevel) {
        // u1 must lie in (0, 1]: the logarithm of 0 is not finite, so a 0 is drawn again.
        std::int32_t r1 = draws.next();
        while (r1 == 0) {
            r1 = draws.next();
        }
        const std::int32_t r2 = draws.next();
        const float m = tables.radius[static_cast<std::size_t>(r1)];
        const double gaussian = static_cast<double>(m) * tables.cosine[static_cast<std::size_t>(r2)];
        return static_cast<float>(gaussian * static_cast<double>(currentLevel) * 70.0);
    });
    random = draws;
}
