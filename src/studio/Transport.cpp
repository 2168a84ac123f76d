/*
 * Turns timeline commands and the clock's progress into the frame to show. Commands that move the
 * place go through seek, which clamps the frame and, while playing, restarts the clock there, so
 * that the next update goes on from the new place. Whether it plays is not stored here but read
 * from the clock, so starting or stopping the clock is what changes it. While playing, update must
 * be called regularly: it is where loops wrap and the end of the show pauses.
 */
#include "studio/Transport.h"

#include "studio/FrameTimeline.h"

#include <algorithm>

namespace {

// The start of the scene `frame` is in; at that start, the start of the scene before (frame 0 in
// the first scene), as [ goes to a row's start first.
int previousSceneStart(int frame)
{
    const Scene scene = sceneOfFrame(frame);
    // From the middle of scene 2 this gives the start of scene 2; asked again there, the start of
    // scene 1.
    if (frame > sceneFirstFrame(scene))
        return sceneFirstFrame(scene);
    return scene == Scene::Metaballs ? 0 : sceneFirstFrame(static_cast<Scene>(static_cast<int>(scene) - 1));
}

// The first scene start after `frame`; in the last scene, the last frame.
int nextSceneStart(int frame)
{
    // Must stay in ascending order, as the first start past the frame wins.
    for (Scene scene : {Scene::Life, Scene::Torus})
        if (sceneFirstFrame(scene) > frame)
            return sceneFirstFrame(scene);
    return lastFrame;
}

}  // namespace

// The clock is kept by reference and must outlive this object. For a paused start it must be
// handed over stopped, since nothing stops it here.
Transport::Transport(MasterClock& clock, int startFrame, bool startPaused, bool looping)
    : clock(clock), current(clampToShow(startFrame)), loop(looping)
{
    if (!startPaused)
        clock.start(current);
}

void Transport::apply(StudioCommand command)
{
    switch (command) {
    case StudioCommand::TogglePause:
        if (paused())
            play();
        else
            pause();
        break;
    case StudioCommand::BackOneSecond:
        // Relative moves may leave the show at either end; seek clamps them.
        seek(current - framesPerSecond);
        break;
    case StudioCommand::ForwardOneSecond:
        seek(current + framesPerSecond);
        break;
    case StudioCommand::BackTenSeconds:
        seek(current - 10 * framesPerSecond);
        break;
    case StudioCommand::ForwardTenSeconds:
        seek(current + 10 * framesPerSecond);
        break;
    case StudioCommand::PreviousSceneStart:
        seek(previousSceneStart(current));
        break;
    case StudioCommand::NextSceneStart:
        seek(nextSceneStart(current));
        break;
    case StudioCommand::FirstFrame:
        seek(0);
        break;
    case StudioCommand::LastFrame:
        seek(lastFrame);
        break;
    case StudioCommand::PreviousFrame:
        // Pausing comes first because seek would restart a running clock.
        pause();
        seek(current - 1);
        break;
    case StudioCommand::NextFrame:
        pause();
        seek(current + 1);
        break;
    case StudioCommand::ToggleLoop:
        loop = !loop;
        break;
    case StudioCommand::SetLoopIn:
        setLoopIn();
        break;
    case StudioCommand::SetLoopOut:
        setLoopOut();
        break;
    case StudioCommand::ClearLoopRange:
        clearLoopRange();
        break;
    case StudioCommand::CycleSnapping:
        snap.cycle();
        break;
    default:
        break;
    }
}

void Transport::seek(int frame)
{
    // Set before the clock restarts from it. Without the restart the next update would jump back
    // to where the clock had been.
    current = clampToShow(frame);
    if (!paused())
        clock.start(current);
}

void Transport::pause()
{
    clock.stop();
}

void Transport::play()
{
    // Restarting a running clock would throw back the part of the frame already played.
    if (!paused())
        return;
    if (current == lastFrame)
        current = 0;
    clock.start(current);
}

void Transport::resumeAt(std::int64_t microseconds)
{
    if (paused())
        return;
    current = clampToShow(frameAtMicroseconds(microseconds));
    // Starts at the exact time rather than at the start of the frame, which would repeat a
    // fraction of a frame of music.
    clock.startAt(microseconds);
}

int Transport::update()
{
    if (paused())
        return current;
    const int reached = clock.frame();
    // Taken before current moves: without a set range it is the scene being played. Taken from the
    // reached frame, it would already be the next scene and the loop would never wrap.
    const Range looped = loopRange();
    // Tested before the end of the show, so a loop that ends on the last frame wraps instead of
    // pausing. Frames the clock ran past the range are dropped.
    if (loop && reached > looped.last) {
        seek(looped.first);
    } else if (reached > lastFrame) {
        current = lastFrame;
        pause();
    } else {
        current = reached;
    }
    return current;
}

void Transport::setLoopIn()
{
    int first = snap.nearest(current);
    int last = range ? range->last : sceneLastFrame(sceneOfFrame(current));
    // The new start lies beyond the old end, so the end moves to the current grid cell. If the
    // nearest line is 120 and the cell is 100 to 119, the min takes the start back to 100;
    // otherwise the range would be reversed.
    if (last < first) {
        const SongSnap::Span cell = snap.span(current, current);
        first = std::min(first, cell.first);
        last = cell.last;
    }
    setRange(first, last);
}

void Transport::setLoopOut()
{
    int first = range ? range->first : sceneFirstFrame(sceneOfFrame(current));
    int last = snap.span(first, current).last;
    // Either the current frame is before the start or snapping pulled the end before it. With a
    // range of 300 to 400 and frame 200 unsnapped, the result is 200 to 200.
    if (current < first || last < first) {
        const SongSnap::Span cell = snap.span(current, current);
        first = std::min(first, cell.first);
        last = cell.last;
    }
    setRange(first, last);
}

void Transport::setLoopRange(int first, int last)
{
    const SongSnap::Span snapped = snap.span(first, last);
    setRange(snapped.first, snapped.last);
    loop = true;
}

// Clamps and orders the ends, so 500 and 300 become 300 to 500. update relies on this: with first
// past last, each wrap would at once lead to another.
void Transport::setRange(int first, int last)
{
    first = clampToShow(first);
    last = clampToShow(last);
    range = Range{std::min(first, last), std::max(first, last)};
}

void Transport::clearLoopRange()
{
    range.reset();
}

// Without a set range the answer follows the current frame, so a seek can change it.
Transport::Range Transport::loopRange() const
{
    if (range)
        return *range;
    const Scene scene = sceneOfFrame(current);
    return {sceneFirstFrame(scene), sceneLastFrame(scene)};
}
