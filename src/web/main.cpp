// The show in a browser: the page (shell.html) owns the canvas, the click to start, the music and
// the clock; this side owns the WebGL2 context, the pictures and the soundtrack's samples. The
// page calls the exported morvanta_* functions; this side reaches the page through WebPage.h.

#include "show/ShowFiles.h"
#include "show/ShowNumbers.h"
#include "show/StartupError.h"
#include "analysis/LifeLiveliness.h"
#include "synth/SongRender.h"
#include "synth/Synthesizer.h"
#include "web/ShowPlayer.h"
#include "web/WebPage.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::optional<ShowPlayer> player;
std::vector<std::uint8_t> screenPixels;
std::array<int, 6> sceneCounts{};
LifeLiveliness liveliness;
std::vector<float> lifeTexels;
std::vector<int> lifeFigures;

// The canvas's WebGL2 context: no alpha (the picture is opaque, as the desktop's window), a depth
// buffer for the torus, no multisampling (the desktop's window has none).
bool createContext()
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0)
        return false;
    emscripten_webgl_make_context_current(context);
    return true;
}

// The song as the desktop plays it: the same two files, the same synthesizer.
std::vector<std::int16_t> renderSoundtrack()
{
    Synthesizer synthesizer;
    std::ostringstream songInfo;  // the desktop's song report is of no use on the page
    synthesizer.songInfoOut = &songInfo;
    if (!renderSong(synthesizer, findSongFiles()) || synthesizer.renderedSongs.empty())
        throw std::runtime_error("the soundtrack could not be read");
    return std::move(synthesizer.renderedSongs.front());
}

void startPlayer()
{
    player.reset();
    player.emplace();
    liveliness = LifeLiveliness{};
}

}  // namespace

extern "C" {

// Starts the show over from frame 0 with a fresh automaton; 0 on success.
EMSCRIPTEN_KEEPALIVE int morvanta_start()
{
    try {
        startPlayer();
        return 0;
    } catch (...) {
        failPage(describeCurrentException());
        return 1;
    }
}

// Shows the frame the music has reached (skipping any not drawn yet); 0 once the show is over.
EMSCRIPTEN_KEEPALIVE int morvanta_show_frame(int frame)
{
    player->showFrame(frame);
    return player->ended() ? 0 : 1;
}

// Draws the next frame whatever the time (the page's fixed-step mode); 0 once the show is over.
EMSCRIPTEN_KEEPALIVE int morvanta_draw_next()
{
    player->drawNext();
    return player->ended() ? 0 : 1;
}

// Skips the next frame, doing only what later frames depend on (the page's fixed-step mode, for
// frames a test does not look at); 0 once the show is over.
EMSCRIPTEN_KEEPALIVE int morvanta_skip_next()
{
    player->skipNext();
    return player->ended() ? 0 : 1;
}

EMSCRIPTEN_KEEPALIVE int morvanta_next_frame()
{
    return player->nextFrame();
}

// Frames drawn and skipped per scene: drawn, skipped for scene 1, then 2, then 3.
EMSCRIPTEN_KEEPALIVE const int* morvanta_scene_counts()
{
    for (std::size_t scene = 0; scene < player->sceneCounts.size(); ++scene) {
        sceneCounts[2 * scene] = player->sceneCounts[scene].drawn;
        sceneCounts[2 * scene + 1] = player->sceneCounts[scene].skipped;
    }
    return sceneCounts.data();
}

// The picture last drawn, 1280 x 720 RGBA, rows bottom-up; valid until the next call.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* morvanta_read_screen()
{
    screenPixels.resize(static_cast<std::size_t>(frameWidth) * frameHeight * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, screenPixels.data());
    return screenPixels.data();
}

// Reads the automaton's grid as it is now and records it as the next generation (tests).
EMSCRIPTEN_KEEPALIVE void morvanta_record_life()
{
    const RenderTarget& grid = player->show.lifeTarget;
    lifeTexels.resize(static_cast<std::size_t>(grid.width) * grid.height * 4);
    // Without it llvmpipe (under ANGLE as under the desktop's life-stats) now and then hands back
    // the generation before.
    glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, grid.framebuffer);
    glReadPixels(0, 0, grid.width, grid.height, GL_RGBA, GL_FLOAT, lifeTexels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    liveliness.record(lifeTexels);
}

// The generations recorded so far: count, then live and changed cells of each in turn.
EMSCRIPTEN_KEEPALIVE const int* morvanta_life_figures()
{
    lifeFigures.assign(1, static_cast<int>(liveliness.generations.size()));
    for (const LifeLiveliness::Generation& generation : liveliness.generations) {
        lifeFigures.push_back(generation.live);
        lifeFigures.push_back(generation.changed);
    }
    return lifeFigures.data();
}

}  // extern "C"

int main()
{
    if (!createContext()) {
        failPage("This browser offers no WebGL2, which the show needs to draw its pictures.");
        return 1;
    }
    // The pictures are drawn into RGBA32F textures.
    if (!emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "EXT_color_buffer_float")) {
        failPage("This browser's WebGL2 cannot draw into floating-point textures (EXT_color_buffer_float), "
                 "which the show needs.");
        return 1;
    }
    try {
        startPlayer();
        // The first frame once before the click, so that its shaders are compiled by then.
        player->show.drawFrame(0.0);
        const std::vector<std::int16_t> soundtrack = renderSoundtrack();
        readyPage(soundtrack, samplesPerFrame);
    } catch (...) {
        failPage(describeCurrentException());
        return 1;
    }
    return 0;
}
