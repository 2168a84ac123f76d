#include "web/ShowPlayer.h"

#include "show/ShowNumbers.h"
#include "show/Timeline.h"

#include <algorithm>
#include <cstddef>

void ShowPlayer::showFrame(int frame)
{
    // A clock past the end still shows the last frame: the ending keeps it on the screen.
    frame = std::min(frame, lastFrame);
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
