#pragma once

#include "app/DataFiles.h"
#include "app/FullscreenQuad.h"
#include "effects/LifeSimulation.h"
#include "effects/Metaballs.h"
#include "effects/Pixelizer.h"
#include "effects/TorusScene.h"
#include "gl/RenderTarget.h"

#include <random>
#include <string>

// The show's eight shader files, as paths to open, in the order the effects build them.
struct ShowShaderFiles {
    std::string metaballsVertex, metaballsFragment;
    std::string pixelizerVertex, pixelizerFragment;
    std::string lifeVertex, lifeFragment;
    std::string lifeShadeVertex, lifeShadeFragment;

    // Where the demo finds them: src/NAME.glsl from the working folder, else beside the program.
    static ShowShaderFiles found();
};

// Everything the pictures need, created in this order after the window's context is current
// and destroyed in reverse order. drawFrame is the one place that says what a frame shows: the
// demo's loop, the capture tool and the benchmarks all drive it with the scene clock.
class Show {
public:
    Show();
    // The same show built from other files (the studio's stand-ins for files that do not build).
    explicit Show(const ShowShaderFiles& files);
    Show(const Show&) = delete;
    Show& operator=(const Show&) = delete;

    // Draws the frame for `clock` into the window's framebuffer (nothing at Scene::End).
    void drawFrame(double clock);

    // The 32 x 32 metaballs picture of `clock` into lifeTarget, as every frame of scene 1 draws
    // it; the one of the last frame is the Life scene's first generation. Relies on the quad's
    // vertex array being bound, and leaves the window's framebuffer bound.
    void drawLifeSeed(double clock);

    std::mt19937 randomEngine{53236};
    RenderTarget frameTarget{1280, 720};
    RenderTarget lifeTarget{32, 32};
    // The effects come here, in this order: Metaballs, Pixelizer, LifeSimulation, TorusScene.
    Metaballs metaballs;
    Pixelizer pixelizer;
    LifeSimulation lifeSimulation;
    TorusScene torusScene;
    FullscreenQuad quad;

private:
    void drawMetaballsScene(double clock);
    void drawLifeScene();
    void drawTorusScene(double clock);
};
