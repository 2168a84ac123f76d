#include "web/ShowPlayer.h"

#include "app/ShowNumbers.h"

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

// A skipped metaballs frame leaves nothing behind except on the scene's last frame, whose
// 32 x 32 picture seeds the automaton; a skipped Life or torus frame still steps the automaton.
void ShowPlayer::skipNext()
{
    const Scene scene = sceneAt(loop.clock());
    if (scene == Scene::Metaballs) {
        if (nextFrame() == lifeFirstFrame - 1)
            show.drawLifeSeed(loop.clock());
    } else {
        show.lifeSimulation.step(show.quad.quadBuffer, show.lifeTarget, show.quad.quadVertexArray);
    }
    ++countOf(scene).skipped;
    loop.skip();
}

ShowPlayer::SceneCount& ShowPlayer::countOf(Scene scene)
{
    return sceneCounts[static_cast<std::size_t>(scene)];
}
