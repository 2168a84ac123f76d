#include "show/Show.h"

#include "show/Timeline.h"
#include "gl/ScreenFramebuffer.h"

namespace {

constexpr float wideAspect = 16.0f / 9.0f;

}  // namespace

ShowShaderFiles ShowShaderFiles::found()
{
    ShowShaderFiles files;
    // A pair's vertex file is looked up first, as the programs are built.
    for (const ShaderFiles& pair : showShaderFiles) {
        const auto index = static_cast<std::size_t>(pair.program);
        files.vertex[index] = vertexShaderPath(pair.program);
        files.fragment[index] = fragmentShaderPath(pair.program);
    }
    return files;
}

Show::Show() : Show(ShowShaderFiles::found()) {}

Show::Show(const ShowShaderFiles& files)
    : metaballs(randomEngine, files.vertex[0], files.fragment[0]),
      pixelizer(files.vertex[1], files.fragment[1]),
      lifeSimulation(files.vertex[2], files.fragment[2], files.vertex[3], files.fragment[3]),
      sky(files.vertex[4], files.fragment[4])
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

// Until the pixels start to burn, the pixelizer only maps each pixel's colour (imageBurn), so
// the metaballs go burnt straight into the window and the sky pass adds the burnt sky around
// them; after that they go full size into frameTarget for the pixelizer to read. Every frame
// also draws them at 32 x 32 into lifeTarget, whose last picture seeds the Life scene.
void Show::drawMetaballsScene(double clock)
{
    drawLifeSeed(clock);
    bindWindow();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (pixelBurnAt(clock) == 0.0f)
        drawBurntMetaballs(clock);
    else
        drawPixelizedMetaballs(clock);
}

// The metaballs pass covers only the block of cells its balls reach and leaves its depth there
// over the cleared depth; the sky pass behind it fails the depth test in that block, so the
// rasterizer shades each pixel once.
void Show::drawBurntMetaballs(double clock)
{
    const float imageBurn = imageBurnAt(clock);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    metaballs.draw(static_cast<float>(clock), wideAspect, quad.quadBuffer, imageBurn);
    sky.draw(quad.quadBuffer, imageBurn);
    glDisable(GL_DEPTH_TEST);
}

void Show::drawPixelizedMetaballs(double clock)
{
    frameTarget.bind();
    metaballs.draw(static_cast<float>(clock), wideAspect, quad.quadBuffer);
    bindWindow();
    pixelizer.draw(quad.quadBuffer, frameTarget.texture, imageBurnAt(clock), pixelBurnAt(clock));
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

    // What scene 1 starts from: the quad's vertex array, no depth test or culling (the torus
    // pass turns both on), OpenGL's initial clear colour (both later scenes set their own).
    glBindVertexArray(quad.quadVertexArray);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

    // Scene 1's last frames, where the pixels burn, take another path than its first. Nothing
    // reads frameTarget before that path draws into it again, and the next frame clears the
    // window; the path ends on the window's framebuffer and viewport, where scene 1 starts.
    drawPixelizedMetaballs(sceneLength - clockStep);
    glFinish();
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
