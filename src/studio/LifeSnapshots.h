#pragma once

#include "effects/LifeSimulation.h"
#include "gl/RenderTarget.h"

#include <GL/glew.h>

#include <memory>
#include <vector>

// Copies of the automaton's state every `interval` generations, so that any generation can be
// reached from the nearest earlier copy with fewer than `interval` steps. A copy holds what the
// next step reads and writes: the grid in the Life target's texture and the simulation's own
// state texture (the generation before). Both are 32 x 32 RGBA32F; the copies are textures of
// the same format, copied on the GPU, so a restored state is bit for bit the one that was saved
// and saving never waits for the GPU (reading the state back at every copy made a replay of the
// whole show a third slower). A slot's textures are made when it is first saved.
class LifeSnapshots {
public:
    LifeSnapshots(int interval, int lastGeneration);

    int interval() const { return every; }
    bool has(int generation) const;
    // Saves the current state as `generation`, when it is a multiple of the interval.
    void saveIfDue(int generation, const RenderTarget& lifeTarget, const LifeSimulation& simulation);
    // The same from any grid and the texture of the generation before it.
    void saveIfDue(int generation, const RenderTarget& grid, GLuint previous);
    // The latest saved generation at or before `generation`, or -1 when there is none.
    int latestAtOrBefore(int generation) const;
    // Puts a saved generation back into the Life target and the state texture.
    void restore(int generation, const RenderTarget& lifeTarget, const LifeSimulation& simulation) const;
    // The lowest generation due a snapshot that has none, or -1.
    int firstMissing() const;
    // Copies a saved generation's grid into a 32 x 32 texture.
    void copyGrid(int generation, GLuint texture) const;
    // After a change to the shaders that make the generations, every copy is wrong.
    void clear();

    LifeSnapshots(const LifeSnapshots&) = delete;
    LifeSnapshots& operator=(const LifeSnapshots&) = delete;
    ~LifeSnapshots();

private:
    struct Snapshot {
        bool saved = false;
        std::unique_ptr<RenderTarget> grid;
        std::unique_ptr<RenderTarget> previous;
    };

    int every;
    std::vector<Snapshot> slots;  // slot k holds generation k * interval
    // Reads the simulation's state texture, which has no framebuffer of its own.
    GLuint stateReader = 0;
};
