#include "web/ShowPlayer.h"

#include "app/Timeline.h"

#include <cstddef>

bool ShowPlayer::ended() const
{
    return sceneAt(clock) == Scene::End;
}

void ShowPlayer::drawNext()
{
    if (ended())
        return;
    show.drawFrame(clock);
    ++countOf(sceneAt(clock)).drawn;
    advance();
}

void ShowPlayer::showFrame(int frame)
{
    while (next < frame && !ended())
        skipNext();
    if (next == frame)
        drawNext();
}

// A skipped metaballs frame leaves nothing behind except on the scene's last frame, whose
// 32 x 32 picture seeds the automaton; a skipped Life or torus frame still steps the automaton.
void ShowPlayer::skipNext()
{
    const Scene scene = sceneAt(clock);
    if (scene == Scene::Metaballs) {
        if (sceneAt(clock + clockStep) != Scene::Metaballs)
            show.drawLifeSeed(clock);
    } else {
        show.lifeSimulation.step(show.quad.quadBuffer, show.lifeTarget, show.quad.quadVertexArray);
    }
    ++countOf(scene).skipped;
    advance();
}

void ShowPlayer::advance()
{
    ++next;
    clock += clockStep;
}

ShowPlayer::SceneCount& ShowPlayer::countOf(Scene scene)
{
    return sceneCounts[static_cast<std::size_t>(scene)];
}
