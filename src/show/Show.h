#pragma once

#include "show/FullscreenQuad.h"
#include "show/ShowFiles.h"
#include "show/ShowNumbers.h"
#include "effects/LifeSimulation.h"
#include "effects/Metaballs.h"
#include "effects/Pixelizer.h"
#include "effects/Sky.h"
#include "effects/TorusScene.h"
#include "gl/RenderTarget.h"

#include <array>
#include <random>
#include <string>

// The paths to open for the show's shader files, by ShowProgram.
struct ShowShaderFiles {
    std::array<std::string, showShaderFiles.size()> vertex;
    std::array<std::string, showShaderFiles.size()> fragment;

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

    // What the frame for `clock` leaves for the frames after it, without its picture: on scene
    // 1's last frame the 32 x 32 Life seed, in scenes 2 and 3 the automaton's next generation.
    // A frame drawn after any number of these shows what it shows after frames drawn in full
    // (a capture of a few late frames draws only those; the page skips the frames it is late
    // for). Ends on the window's framebuffer, as drawFrame does.
    void advanceWithoutPicture(double clock);

    // Draws each pass of scenes 2 and 3, and of the last frames of scene 1 (whose pixels burn),
    // once, as they will be drawn, so that the software rasterizer, which compiles a shader at
    // its first draw, has them ready before they are shown. The passes go into a scratch grid,
    // frameTarget and the window's back buffer, and the GL state the scene-1 frames rely on is
    // put back: the automaton, the targets and every later frame stay exactly as without it.
    // Call it between frames of scene 1, after the shown frame's buffer swap (it leaves the back
    // buffer for the next frame to draw over).
    void prepareLaterScenes();

    // The 32 x 32 metaballs picture of `clock` into lifeTarget, as every frame of scene 1 draws
    // it; the one of the last frame is the Life scene's first generation. Relies on the quad's
    // vertex array being bound, and leaves the window's framebuffer bound.
    void drawLifeSeed(double clock);

    std::mt19937 randomEngine{53236};
    RenderTarget frameTarget{frameWidth, frameHeight};
    RenderTarget lifeTarget{32, 32};
    // The effects come here, in this order: Metaballs, Pixelizer, LifeSimulation, Sky,
    // TorusScene; the shader programs are built in the order of showShaderFiles.
    Metaballs metaballs;
    Pixelizer pixelizer;
    LifeSimulation lifeSimulation;
    Sky sky;
    TorusScene torusScene;
    FullscreenQuad quad;

private:
    void drawMetaballsScene(double clock);
    void drawBurntMetaballs(double clock);
    void drawPixelizedMetaballs(double clock);
    void bindWindow();
    void drawLifeScene();
    void drawTorusScene(double clock);
};
