#include "studio/Transport.h"

#include "studio/FrameTimeline.h"

namespace {

// The latest scene start before `frame`, or frame 0.
int previousSceneStart(int frame)
{
    int start = 0;
    for (Scene scene : {Scene::Life, Scene::Torus})
        if (sceneFirstFrame(scene) < frame)
            start = sceneFirstFrame(scene);
    return start;
}

// The first scene start after `frame`; in the last scene, the last frame.
int nextSceneStart(int frame)
{
    for (Scene scene : {Scene::Life, Scene::Torus})
        if (sceneFirstFrame(scene) > frame)
            return sceneFirstFrame(scene);
    return lastFrame;
}

}  // namespace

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
    case StudioCommand::ReloadAll:
    case StudioCommand::Quit:
        break;
    }
}

void Transport::seek(int frame)
{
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
    if (!paused())
        return;
    if (current == lastFrame)
        current = 0;
    clock.start(current);
}

void Transport::restartClock()
{
    if (!paused())
        clock.start(current);
}

int Transport::update()
{
    if (paused())
        return current;
    const int reached = clock.frame();
    const Scene scene = sceneOfFrame(current);
    if (loop && reached > sceneLastFrame(scene)) {
        seek(sceneFirstFrame(scene));
    } else if (reached > lastFrame) {
        current = lastFrame;
        pause();
    } else {
        current = reached;
    }
    return current;
}
