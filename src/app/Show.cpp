#include "app/Show.h"

#include "app/Timeline.h"
#include "gl/ScreenFramebuffer.h"

namespace {

constexpr float wideAspect = 16.0f / 9.0f;

}  // namespace

Show::Show() = default;

void Show::drawFrame(double clock)
{
    switch (sceneAt(clock)) {
    case Scene::Metaballs:
        drawMetaballsScene(clock);
        break;
    case Scene::Life:
        drawLifeScene();
        break;
    case Scene::Torus:
        drawTorusScene(clock);
        break;
    case Scene::End:
        break;
    }
}

// The metaballs go full size into frameTarget for the pixelizer and at 32 x 32 into lifeTarget,
// whose last picture seeds the Life scene.
void Show::drawMetaballsScene(double clock)
{
    const float time = static_cast<float>(clock);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    frameTarget.bind();
    metaballs.draw(time, wideAspect, quad.quadBuffer);
    frameTarget.unbind();

    drawLifeSeed(clock);

    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
    glViewport(0, 0, frameWidth, frameHeight);
    const float imageBurn = imageBurnAt(clock);
    const float pixelBurn = pixelBurnAt(clock);
    pixelizer.draw(quad.quadBuffer, frameTarget.texture, imageBurn, pixelBurn);
}

void Show::prepareLaterScenes()
{
    // The same format and sampling as lifeTarget, so the rasterizer compiles the same variants.
    RenderTarget scratchGrid(LifeSimulation::gridSize, LifeSimulation::gridSize);
    // step copies the grid it is given into its state texture before anything reads that
    // texture, so a step on the scratch grid leaves nothing the next real step sees.
    lifeSimulation.step(quad.quadBuffer, scratchGrid, quad.quadVertexArray);
    lifeSimulation.draw(quad.quadBuffer, scratchGrid, wideAspect);
    torusScene.draw(scratchGrid, static_cast<float>(2.0 * sceneLength));
    glFinish();

    // What scene 1 starts from: the quad's vertex array, no depth test or culling (the torus
    // pass turns both on), OpenGL's initial clear colour (both later scenes set their own), the
    // window's framebuffer.
    glBindVertexArray(quad.quadVertexArray);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
    glViewport(0, 0, frameWidth, frameHeight);
}

void Show::drawLifeSeed(double clock)
{
    lifeTarget.bind();
    metaballs.draw(static_cast<float>(clock), 1.0f, quad.quadBuffer);
    lifeTarget.unbind();
}

void Show::drawLifeScene()
{
    lifeSimulation.step(quad.quadBuffer, lifeTarget, quad.quadVertexArray);
    lifeSimulation.draw(quad.quadBuffer, lifeTarget, wideAspect);
}

void Show::drawTorusScene(double clock)
{
    lifeSimulation.step(quad.quadBuffer, lifeTarget, quad.quadVertexArray);
    torusScene.draw(lifeTarget, static_cast<float>(clock));
    // The torus pass hands back the Life target's framebuffer that step left bound; the frame
    // ends on the window (or the screen framebuffer that stands for it), where it is shown and
    // read back.
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
}
