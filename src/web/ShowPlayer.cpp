#include "web/ShowPlayer.h"

#include "show/Timeline.h"

#include <cstddef>

void ShowPlayer::showFrame(int frame)
{
    while (nextFrame() < frame && !ended())
        skipNext();
    if (nextFrame() == frame)
        drawNext();
}

void ShowPlayer::frameDrawn(const SceneClock& now)
{
    ++countOf(now.scene()).drawn;
}

void ShowPlayer::skipNext()
{
    if (ended())
        return;
    show.advanceWithoutPicture(loop.clock());
    ++countOf(sceneAt(loop.clock())).skipped;
    loop.skip();
}

ShowPlayer::SceneCount& ShowPlayer::countOf(Scene scene)
{
    return sceneCounts[static_cast<std::size_t>(scene)];
}
