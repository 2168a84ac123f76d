/*
 * Steps the scene clock through hook and draw calls until the show or a hook ends it.
 */
#include "show/FrameLoop.h"

#include "show/Show.h"

#include <utility>

FrameLoop::FrameLoop(Show& show, FrameHooks& hooks)
    : FrameLoop([&show](double clock) { show.drawFrame(clock); }, hooks)
{
}

FrameLoop::FrameLoop(DrawFrame drawFrame, FrameHooks& hooks) : drawFrame(std::move(drawFrame)), hooks(hooks) {}

bool FrameLoop::step()
{
    // beforeFrame is called first, so it runs even when the show is over.
    if (!hooks.beforeFrame(sceneClock) || over())
        return false;
    drawFrame(clock());
    hooks.frameDrawn(sceneClock);
    sceneClock.advance();
    return true;
}

void FrameLoop::run()
{
    while (step()) {
    }
}
