#include "studio/FramePlayer.h"

#include "gl/ScreenFramebuffer.h"
#include "studio/FrameTimeline.h"

namespace {

constexpr int lastGeneration = lastFrame - lifeSeedFrame;

}  // namespace

FramePlayer::FramePlayer(Show& show) : show(show), snapshots(snapshotInterval, lastGeneration) {}

void FramePlayer::draw(int frame)
{
    frame = clampToShow(frame);
    // Playing on, every GL setting is as the demo has it at this frame; after a jump back (or a
    // redraw) a frame of an earlier scene would inherit the torus scene's settings.
    if (lastDrawn == unknown || frame <= lastDrawn || stateDisturbed)
        resetToFreshState();
    stateDisturbed = false;
    if (frame > lifeSeedFrame)
        bringLifeTo(frame - lifeSeedFrame - 1);
    show.drawFrame(clockAtFrame(frame));
    lastDrawn = frame;
    heldGeneration = frame >= lifeSeedFrame ? frame - lifeSeedFrame : unknown;
    if (heldGeneration != unknown)
        snapshots.saveIfDue(heldGeneration, show.lifeTarget, show.lifeSimulation);
}

void FramePlayer::forgetLifeHistory()
{
    snapshots.clear();
    heldGeneration = unknown;
}

void FramePlayer::bringLifeTo(int generation)
{
    const bool canStepOn = heldGeneration != unknown && heldGeneration <= generation;
    const int snapshot = snapshots.latestAtOrBefore(generation);
    if (!canStepOn || snapshot > heldGeneration) {
        if (snapshot >= 0) {
            snapshots.restore(snapshot, show.lifeTarget, show.lifeSimulation);
            heldGeneration = snapshot;
        } else {
            drawSeed();
        }
    }
    // The last step is the show's own, which leaves the GL state as playing on does.
    if (generation - heldGeneration > 2)
        replayLife(generation - 1);
    while (heldGeneration < generation)
        stepLife();
}

void FramePlayer::replayLife(int generation)
{
    const auto copyGrid = [](GLuint fromFramebuffer, GLuint toTexture) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fromFramebuffer);
        glBindTexture(GL_TEXTURE_2D, toTexture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, LifeSimulation::gridSize, LifeSimulation::gridSize);
    };
    copyGrid(show.lifeTarget.framebuffer, scratch[0].texture);
    const int current = stepInScratch(heldGeneration, generation);
    stepsReplayed += generation - heldGeneration;
    heldGeneration = generation;
    copyGrid(scratch[current].framebuffer, show.lifeTarget.texture);
    copyGrid(scratch[1 - current].framebuffer, show.lifeSimulation.stateTexture);
}

int FramePlayer::stepInScratch(int generation, int last)
{
    int current = 0;
    while (generation < last) {
        show.lifeSimulation.stepFrom(show.quad.quadBuffer, scratch[current].texture, scratch[1 - current],
                                     show.quad.quadVertexArray);
        current = 1 - current;
        ++generation;
        snapshots.saveIfDue(generation, scratch[current], scratch[1 - current].texture);
    }
    return current;
}

// Generation 0 is the 32 x 32 metaballs picture of frame 800, drawn as that frame draws it.
void FramePlayer::drawSeed()
{
    resetToFreshState();
    show.drawLifeSeed(clockAtFrame(lifeSeedFrame));
    heldGeneration = 0;
    snapshots.saveIfDue(0, show.lifeTarget, show.lifeSimulation);
}

void FramePlayer::stepLife()
{
    show.lifeSimulation.step(show.quad.quadBuffer, show.lifeTarget, show.quad.quadVertexArray);
    ++heldGeneration;
    ++stepsReplayed;
    snapshots.saveIfDue(heldGeneration, show.lifeTarget, show.lifeSimulation);
}

void FramePlayer::resetToFreshState()
{
    show.restoreStartState();
}

bool FramePlayer::prepareAhead()
{
    const int missing = snapshots.firstMissing();
    if (missing < 0)
        return false;
    if (missing == 0) {
        drawSeed();  // the seed is the Life target's own first picture
    } else {
        const int generation = snapshots.latestAtOrBefore(missing);
        snapshots.copyGrid(generation, scratch[0].texture);
        stepInScratch(generation, missing);
    }
    stateDisturbed = true;
    return snapshots.firstMissing() >= 0;
}
