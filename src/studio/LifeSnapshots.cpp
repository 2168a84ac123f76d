#include "studio/LifeSnapshots.h"

#include <algorithm>

namespace {

constexpr int grid = LifeSimulation::gridSize;
constexpr std::size_t floatsPerTexture = static_cast<std::size_t>(grid) * grid * 4;

// Reads and writes through unit 0's binding, which is put back afterwards.
class TextureBinding {
public:
    explicit TextureBinding(GLuint texture)
    {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    ~TextureBinding() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(saved)); }
    TextureBinding(const TextureBinding&) = delete;
    TextureBinding& operator=(const TextureBinding&) = delete;

private:
    GLint saved = 0;
};

void readTexture(GLuint texture, std::vector<float>& texels)
{
    TextureBinding binding(texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, texels.data());
}

void writeTexture(GLuint texture, const std::vector<float>& texels)
{
    TextureBinding binding(texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, grid, grid, GL_RGBA, GL_FLOAT, texels.data());
}

}  // namespace

LifeSnapshots::LifeSnapshots(int interval, int lastGeneration)
    : every(interval), slots(static_cast<std::size_t>(lastGeneration / interval + 1))
{
    for (Snapshot& slot : slots) {
        slot.grid.resize(floatsPerTexture);
        slot.previous.resize(floatsPerTexture);
    }
}

bool LifeSnapshots::has(int generation) const
{
    if (generation < 0 || generation % every != 0)
        return false;
    const auto slot = static_cast<std::size_t>(generation / every);
    return slot < slots.size() && slots[slot].saved;
}

void LifeSnapshots::saveIfDue(int generation, const RenderTarget& lifeTarget, const LifeSimulation& simulation)
{
    if (generation < 0 || generation % every != 0 || has(generation))
        return;
    const auto slot = static_cast<std::size_t>(generation / every);
    if (slot >= slots.size())
        return;
    Snapshot& snapshot = slots[slot];
    readTexture(lifeTarget.texture, snapshot.grid);
    readTexture(simulation.stateTexture, snapshot.previous);
    snapshot.saved = true;
}

int LifeSnapshots::latestAtOrBefore(int generation) const
{
    if (generation < 0)
        return -1;
    for (auto slot = std::min(static_cast<std::size_t>(generation / every) + 1, slots.size()); slot-- > 0;)
        if (slots[slot].saved)
            return static_cast<int>(slot) * every;
    return -1;
}

void LifeSnapshots::restore(int generation, const RenderTarget& lifeTarget, const LifeSimulation& simulation) const
{
    const Snapshot& snapshot = slots[static_cast<std::size_t>(generation / every)];
    writeTexture(lifeTarget.texture, snapshot.grid);
    writeTexture(simulation.stateTexture, snapshot.previous);
}

void LifeSnapshots::clear()
{
    for (Snapshot& slot : slots)
        slot.saved = false;
}
