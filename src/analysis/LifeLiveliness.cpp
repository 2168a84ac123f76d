/*
 * Decodes each cell's alive bit from its alpha and compares it with the generation before to
 * update the running figures.
 */
#include "analysis/LifeLiveliness.h"

#include <cmath>

bool LifeLiveliness::isEncodedCell(float alpha)
{
    // From 2 to the power 24 on, a float no longer holds every whole number; NaN fails these
    // comparisons too.
    return alpha >= 2.0f && alpha < 16777216.0f && alpha == std::floor(alpha);
}

bool LifeLiveliness::isAlive(float alpha)
{
    if (!isEncodedCell(alpha))
        return false;
    // Alpha 770 gives code 768, whose bit 8 is set: alive.
    const auto code = static_cast<unsigned>(alpha - 2.0f);
    return ((code >> 8) & 1u) != 0;
}

void LifeLiveliness::record(const std::vector<float>& texels)
{
    Generation generation;
    for (int cell = 0; cell < cellCount; ++cell) {
        const bool alive = isAlive(texels[static_cast<size_t>(cell) * 4 + 3]);
        generation.live += alive;
        generation.changed += alive != previous[static_cast<size_t>(cell)];
        previous[static_cast<size_t>(cell)] = alive;
    }
    unchangedRun = generation.changed == 0 ? unchangedRun + 1 : 0;
    if (unchangedRun > longestUnchangedRun)
        longestUnchangedRun = unchangedRun;
    // Ties keep the earliest generation.
    if (generation.live < fewestLive) {
        fewestLive = generation.live;
        fewestLiveAt = static_cast<int>(generations.size());
    }
    generations.push_back(generation);
}
