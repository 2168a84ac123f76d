#pragma once

#include "app/FullscreenQuad.h"
#include "app/ShowFiles.h"
#include "app/ShowNumbers.h"
#include "effects/LifeSimulation.h"
#include "effects/Metaballs.h"
#include "effects/Pixelizer.h"
#include "effects/TorusScene.h"
#include "gl/RenderTarget.h"

#include <random>

// Everything the pictures need, created in this order after the window's context is current
// and destroyed in reverse order. drawFrame is the one place that says what a frame shows: the
// demo's loop, the capture tool and the benchmarks all drive it with the scene clock.
class Show {
public:
    Show();
    Show(const Show&) = delete;
    Show& operator=(const Show&) = delete;

    // Draws the frame for `clock` into the window's framebuffer (nothing at Scene::End).
    void drawFrame(double clock);

    // Draws each pass of scenes 2 and 3 once, as they will be drawn, so that the software
    // rasterizer, which compiles a shader at its first draw, has them ready before their scene
    // starts. The passes go into a scratch grid and the window's back buffer, and the GL state
    // the scene-1 frames rely on is put back: the automaton, the targets and every later frame
    // stay exactly as without it. Call it between frames of scene 1, after the shown frame's
    // buffer swap (it leaves the back buffer for the next frame to draw over).
    void prepareLaterScenes();

    // The 32 x 32 metaballs picture of `clock` into lifeTarget, as every frame of scene 1 draws
    // it; the one of the last frame is the Life scene's first generation. Relies on the quad's
    // vertex array being bound, and leaves the window's framebuffer bound.
    void drawLifeSeed(double clock);

    std::mt19937 randomEngine{53236};
    RenderTarget frameTarget{frameWidth, frameHeight};
    RenderTarget lifeTarget{32, 32};
    // The effects come here, in this order: Metaballs, Pixelizer, LifeSimulation, TorusScene.
    // Their shader files are found from the working folder or beside the program (ShowFiles).
    Metaballs metaballs{randomEngine, vertexShaderPath(ShowProgram::Metaballs),
                        fragmentShaderPath(ShowProgram::Metaballs)};
    Pixelizer pixelizer{vertexShaderPath(ShowProgram::Pixelizer), fragmentShaderPath(ShowProgram::Pixelizer)};
    LifeSimulation lifeSimulation{vertexShaderPath(ShowProgram::Life), fragmentShaderPath(ShowProgram::Life),
                                  vertexShaderPath(ShowProgram::LifeShade), fragmentShaderPath(ShowProgram::LifeShade)};
    TorusScene torusScene;
    FullscreenQuad quad;

private:
    void drawMetaballsScene(double clock);
    void drawLifeScene();
    void drawTorusScene(double clock);
};
