/*
 * Keeps copies of the automaton's state at regular generations, so that a seek can start near its
 * goal. Slot n stands for generation n * every and holds two textures, the cells and the state
 * texture that goes with them. saveIfDue fills slots as generations pass, latestAtOrBefore names a
 * saved one, and restore or copyGrid copies it back. All copying is done by GL and needs its
 * context current.
 */
#include "studio/LifeSnapshots.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int grid = LifeSimulation::gridSize;

// The bindings that copying (and making a slot's render targets) changes, put back afterwards.
class CopyBindings {
public:
    // Declare it before the first binding change and in the same scope as the copies: the
    // destructor restores what was read here.
    CopyBindings()
    {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    }
    ~CopyBindings()
    {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    }
    CopyBindings(const CopyBindings&) = delete;
    CopyBindings& operator=(const CopyBindings&) = delete;

private:
    GLint texture = 0;
    GLint readFramebuffer = 0;
    GLint drawFramebuffer = 0;
};

// Copies the 32 x 32 picture of `fromFramebuffer` into `texture`, through unit 0's binding.
void copyInto(GLuint texture, GLuint fromFramebuffer)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fromFramebuffer);
    glBindTexture(GL_TEXTURE_2D, texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, grid, grid);
}

}  // namespace

// The added slot is for generation 0: interval 25 and last generation 60 give three slots, for 0,
// 25 and 50.
LifeSnapshots::LifeSnapshots(int interval, int lastGeneration)
    : every(interval), slots(static_cast<std::size_t>(lastGeneration / interval + 1))
{
}

LifeSnapshots::~LifeSnapshots()
{
    if (stateReader != 0)
        glDeleteFramebuffers(1, &stateReader);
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
    saveIfDue(generation, lifeTarget, simulation.stateTexture);
}

void LifeSnapshots::saveIfDue(int generation, const RenderTarget& cells, GLuint previous)
{
    // A generation already saved is skipped, so passing it again copies nothing.
    if (generation < 0 || generation % every != 0 || has(generation))
        return;
    const auto slot = static_cast<std::size_t>(generation / every);
    if (slot >= slots.size())
        return;
    Snapshot& snapshot = slots[slot];
    const CopyBindings bindings;
    // Textures are made at a slot's first save and used again after clear.
    if (!snapshot.grid) {
        snapshot.grid = std::make_unique<RenderTarget>(grid, grid);
        snapshot.previous = std::make_unique<RenderTarget>(grid, grid);
    }
    if (stateReader == 0)
        glGenFramebuffers(1, &stateReader);
    copyInto(snapshot.grid->texture, cells.framebuffer);
    // `previous` is only a texture, while the copy reads from a framebuffer; stateReader is
    // attached to it for that purpose.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stateReader);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, previous, 0);
    copyInto(snapshot.previous->texture, stateReader);
    snapshot.saved = true;
}

int LifeSnapshots::latestAtOrBefore(int generation) const
{
    if (generation < 0)
        return -1;
    // Starts one past the wanted slot and decrements before use, so the unsigned index never wraps
    // inside the loop. For generation 60 at interval 25 it tries slots 2, 1 and 0; the min keeps
    // generations past the end within the list.
    for (auto slot = std::min(static_cast<std::size_t>(generation / every) + 1, slots.size()); slot-- > 0;)
        if (slots[slot].saved)
            return static_cast<int>(slot) * every;
    return -1;
}

void LifeSnapshots::restore(int generation, const RenderTarget& lifeTarget, const LifeSimulation& simulation) const
{
    // Nothing is checked here: `generation` must be one that latestAtOrBefore returned.
    const Snapshot& snapshot = slots[static_cast<std::size_t>(generation / every)];
    const CopyBindings bindings;
    copyInto(lifeTarget.texture, snapshot.grid->framebuffer);
    copyInto(simulation.stateTexture, snapshot.previous->framebuffer);
}

void LifeSnapshots::clear()
{
    // Only the marks are dropped; the textures stay for the next save.
    for (Snapshot& slot : slots)
        slot.saved = false;
}

int LifeSnapshots::firstMissing() const
{
    // Going from the lowest slot up means the one before the result is saved, so at most one
    // interval has to be stepped to fill it.
    for (std::size_t slot = 0; slot < slots.size(); ++slot)
        if (!slots[slot].saved)
            return static_cast<int>(slot) * every;
    return -1;
}

// Copies the cells alone, without the state texture; as with restore, the generation must be a
// saved one.
void LifeSnapshots::copyGrid(int generation, GLuint texture) const
{
    const CopyBindings bindings;
    copyInto(texture, slots[static_cast<std::size_t>(generation / every)].grid->framebuffer);
}
