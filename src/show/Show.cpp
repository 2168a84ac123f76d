#include "show/Show.h"

#include "show/Timeline.h"
#include "gl/ScreenFramebuffer.h"

namespace {

constexpr float wideAspect = 16.0f / 9.0f;

}  // namespace

std::string ShaderPaths::vertexOf(ShowProgram program) const
{
    const std::string& path = vertex[static_cast<std::size_t>(program)];
    return path.empty() ? vertexShaderPath(program) : path;
}

std::string ShaderPaths::fragmentOf(ShowProgram program) const
{
    const std::string& path = fragment[static_cast<std::size_t>(program)];
    return path.empty() ? fragmentShaderPath(program) : path;
}

Show::Show() : Show(ShaderPaths{}) {}

// Each effect's files are looked up as it is built, the vertex file first.
Show::Show(const ShaderPaths& files)
    : metaballs(randomEngine, files.vertexOf(ShowProgram::Metaballs), files.fragmentOf(ShowProgram::Metaballs)),
      pixelizer(files.vertexOf(ShowProgram::Pixelizer), files.fragmentOf(ShowProgram::Pixelizer)),
      lifeSimulation(files.vertexOf(ShowProgram::Life), files.fragmentOf(ShowProgram::Life),
                     files.vertexOf(ShowProgram::LifeShade), files.fragmentOf(ShowProgram::LifeShade))
{
}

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

void Show::advanceWithoutPicture(double clock)
{
    switch (sceneAt(clock)) {
    case Scene::Metaballs:
        // The next frame's clock is this one plus clockStep, as the scene clock adds it.
        if (sceneAt(clock + clockStep) != Scene::Metaballs)
            drawLifeSeed(clock);
        break;
    case Scene::Life:
    case Scene::Torus:
        lifeSimulation.step(quad.quadBuffer, lifeTarget, quad.quadVertexArray);
        bindWindow();
        break;
    case Scene::End:
        break;
    }
}

// The metaballs go full size into frameTarget and again at 32 x 32 into lifeTarget, whose last
// picture seeds the Life scene; the pixelizer shows frameTarget's picture in the window, burnt
// as far as the clock says.
void Show::drawMetaballsScene(double clock)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frameTarget.bind();
    metaballs.draw(static_cast<float>(clock), wideAspect, quad.quadBuffer);
    frameTarget.unbind();
    drawLifeSeed(clock);
    bindWindow();
    pixelizer.draw(quad.quadBuffer, frameTarget.texture, imageBurnAt(clock), pixelBurnAt(clock));
}

void Show::prepareScenes()
{
    drawMetaballsScene(0.0);
    // The same format and sampling as lifeTarget, so the rasterizer compiles the same variants.
    RenderTarget scratchGrid(LifeSimulation::gridSize, LifeSimulation::gridSize);
    // step copies the grid it is given into its state texture before anything reads that
    // texture, so a step on the scratch grid leaves nothing the next real step sees.
    lifeSimulation.step(quad.quadBuffer, scratchGrid, quad.quadVertexArray);
    lifeSimulation.draw(quad.quadBuffer, scratchGrid, wideAspect);
    torusScene.draw(scratchGrid, static_cast<float>(2.0 * sceneLength));

    restoreStartState();
    glFinish();
}

void Show::restoreStartState()
{
    bindWindow();
    glBindVertexArray(quad.quadVertexArray);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
}

void Show::bindWindow()
{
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
