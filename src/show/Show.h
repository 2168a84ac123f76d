#pragma once

#include "show/FullscreenQuad.h"
#include "show/ShowFiles.h"
#include "show/ShowNumbers.h"
#include "effects/LifeSimulation.h"
#include "effects/Metaballs.h"
#include "effects/Pixelizer.h"
#include "effects/TorusScene.h"
#include "gl/RenderTarget.h"

#include <array>
#include <random>
#include <string>

// The paths to open for the show's shader files, by ShowProgram. An empty path is looked up
// where the demo finds its files (src/NAME.glsl from the working folder, else beside the
// program) when it is asked for, which the show does just before it builds the effect, so that
// a missing file stops start-up after the effects before it are built.
struct ShaderPaths {
    std::array<std::string, showShaderPairs.size()> vertex;
    std::array<std::string, showShaderPairs.size()> fragment;

    std::string vertexOf(ShowProgram program) const;
    std::string fragmentOf(ShowProgram program) const;
};

// Everything the pictures need, created in this order after the window's context is current
// and destroyed in reverse order. drawFrame is the one place that says what a frame shows: the
// demo's loop, the capture tool and the benchmarks all drive it with the scene clock.
class Show {
public:
    Show();
    // The same show built from other files (the studio's stand-ins for files that do not build).
    explicit Show(const ShaderPaths& files);
    Show(const Show&) = delete;
    Show& operator=(const Show&) = delete;

    // Draws the frame for `clock` into the window's framebuffer (nothing at Scene::End).
    void drawFrame(double clock);

    // What the frame for `clock` leaves for the frames after it, without its picture: on scene
    // 1's last frame the 32 x 32 Life seed, in scenes 2 and 3 the automaton's next generation.
    // A frame drawn after any number of these shows what it shows after frames drawn in full
    // (a capture of a few late frames draws only those; the page skips the frames it is late
    // for). Ends on the window's framebuffer, as drawFrame does.
    void advanceWithoutPicture(double clock);

    // Draws each pass of the three scenes once, as they will be drawn, so that the software
    // rasterizer, which compiles a shader at its first draw, has them ready before they are
    // shown. The passes go into a scratch grid, the two targets and the window's back buffer,
    // and the GL state the first frame relies on is put back: the automaton, the targets and
    // every frame stay exactly as without it. Call it before the first frame is drawn (the
    // first frame draws over everything it leaves).
    void prepareScenes();

    // Puts back the GL state a scene's first frame starts from, as a fresh context and Show leave
    // it: the window's framebuffer and viewport, the quad's vertex array, no depth test or
    // culling (the torus pass turns both on), OpenGL's initial clear colour (the later scenes
    // set their own), texture unit 0 and no program. For whoever draws frames out of order: a
    // seek, a benchmark, a test.
    void restoreStartState();

    // The 32 x 32 metaballs picture of `clock` into lifeTarget, as every frame of scene 1 draws
    // it; the one of the last frame is the Life scene's first generation. Relies on the quad's
    // vertex array being bound, and leaves the window's framebuffer bound.
    void drawLifeSeed(double clock);

    std::mt19937 randomEngine{53236};
    RenderTarget frameTarget{frameWidth, frameHeight};
    RenderTarget lifeTarget{32, 32};
    // The effects come here, in this order: Metaballs, Pixelizer, LifeSimulation, TorusScene;
    // the shader programs are built in the order of showShaderPairs.
    Metaballs metaballs;
    Pixelizer pixelizer;
    LifeSimulation lifeSimulation;
    TorusScene torusScene;
    FullscreenQuad quad;

private:
    void drawMetaballsScene(double clock);
    void bindWindow();
    void drawLifeScene();
    void drawTorusScene(double clock);
};
