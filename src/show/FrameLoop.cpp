#include "show/FrameLoop.h"

#include "show/Show.h"

#include <utility>

FrameLoop::FrameLoop(Show& show, Frames& frames)
    : FrameLoop([&show](double clock) { show.drawFrame(clock); }, frames)
{
}

FrameLoop::FrameLoop(DrawFrame drawFrame, Frames& frames) : drawFrame(std::move(drawFrame)), frames(frames) {}

bool FrameLoop::step()
{
    if (!frames.beforeFrame(sceneClock) || over())
        return false;
    drawFrame(clock());
    frames.frameDrawn(sceneClock);
    sceneClock.advance();
    return true;
}

void FrameLoop::run()
{
    while (step()) {
    }
}
