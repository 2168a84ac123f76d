#pragma once

#include <vector>

// Watches the Life grid generation by generation, as read back from the GPU, and keeps the
// figures that say whether the automaton stays alive: live cells, cells that changed, the
// longest run of generations without any change.
//
// It reads the cell encoding of FS_Life.glsl: alpha = 2 + generation * 512 + alive * 256 + age.
class LifeLiveliness {
public:
    static constexpr int cellCount = 32 * 32;

    struct Generation {
        int live = 0;
        int changed = 0;
    };

    static bool isEncodedCell(float alpha);
    static bool isAlive(float alpha);

    // `texels` is the 32 x 32 RGBA grid after one more generation. Before the first call every
    // cell counts as dead, so the first generation's live cells all count as changed.
    void record(const std::vector<float>& texels);

    std::vector<Generation> generations;
    int longestUnchangedRun = 0;
    int fewestLive = cellCount;
    int fewestLiveAt = -1;  // index into generations

private:
    std::vector<bool> previous = std::vector<bool>(cellCount, false);
    int unchangedRun = 0;
};
