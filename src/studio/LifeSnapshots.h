#pragma once

#include "effects/LifeSimulation.h"
#include "gl/RenderTarget.h"

#include <GL/glew.h>

#include <vector>

// Copies of the automaton's state every `interval` generations, so that any generation can be
// reached from the nearest earlier copy with fewer than `interval` steps. A copy holds what the
// next step reads and writes: the grid in the Life target's texture and the simulation's own
// state texture (the generation before). Both are 32 x 32 RGBA32F, read back and written as
// floats, so a restored state is bit for bit the one that was saved. The storage is allocated
// once, for every generation of the show.
class LifeSnapshots {
public:
    LifeSnapshots(int interval, int lastGeneration);

    int interval() const { return every; }
    bool has(int generation) const;
    // Saves the current state as `generation`, when it is a multiple of the interval.
    void saveIfDue(int generation, const RenderTarget& lifeTarget, const LifeSimulation& simulation);
    // The latest saved generation at or before `generation`, or -1 when there is none.
    int latestAtOrBefore(int generation) const;
    // Puts a saved generation back into the Life target and the state texture.
    void restore(int generation, const RenderTarget& lifeTarget, const LifeSimulation& simulation) const;
    // After a change to the shaders that make the generations, every copy is wrong.
    void clear();

private:
    struct Snapshot {
        bool saved = false;
        std::vector<float> grid;
        std::vector<float> previous;
    };

    int every;
    std::vector<Snapshot> slots;  // slot k holds generation k * interval
};
