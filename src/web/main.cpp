// The show in a browser: the page (page.js in shell.html) owns the canvas, the screens and
// controls, the music and the clock; this side owns the WebGL2 context, the pictures and the
// soundtrack's samples. The page calls the exported morvanta_* functions; this side reaches the
// page through WebPage.h.

#include "show/ShowFiles.h"
#include "show/ShowNumbers.h"
#include "show/StartupError.h"
#include "synth/SongRender.h"
#include "synth/Synthesizer.h"
#include "web/PageShow.h"
#include "web/WebPage.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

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
    if (!loadAndRenderSong(synthesizer, findSongFiles()) || synthesizer.renderedSongs.empty())
        throw std::runtime_error("the soundtrack could not be read");
    return std::move(synthesizer.renderedSongs.front());
}

constexpr const char* floatTargetsMissing =
    "This browser's WebGL2 cannot draw into floating-point textures (EXT_color_buffer_float), which the show needs.";

// The pictures are drawn into RGBA32F textures; a context (and a restored one) needs this.
bool enableFloatTargets()
{
    return emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "EXT_color_buffer_float");
}

// The picture behind the play control before the show: a frame of the metaballs, whose picture
// depends on its clock alone. Drawing it also builds the shaders before the viewer presses play.
constexpr int posterFrame = 380;

void drawPoster()
{
    pageShow().show.drawFrame(posterFrame * clockStep);
}

}  // namespace

extern "C" {

// Starts the show over from frame 0 with a fresh automaton; 0 on success.
EMSCRIPTEN_KEEPALIVE int morvanta_start()
{
    try {
        startPageShow();
        return 0;
    } catch (...) {
        failPage(describeCurrentException());
        return 1;
    }
}

// Shows the frame the music has reached (skipping any not drawn yet); 0 once the show is over.
EMSCRIPTEN_KEEPALIVE int morvanta_show_frame(int frame)
{
    pageShow().showFrame(frame);
    return pageShow().ended() ? 0 : 1;
}

// The next frame to draw; the number of frames once the show is over.
EMSCRIPTEN_KEEPALIVE int morvanta_next_frame()
{
    return pageShow().nextFrame();
}

// The second half of loading, once the page has said so: the soundtrack, then the page offers
// to play.
EMSCRIPTEN_KEEPALIVE void morvanta_render_music()
{
    try {
        const std::vector<std::int16_t> soundtrack = renderSoundtrack();
        readyPage(soundtrack, samplesPerFrame, displayedFrames);
    } catch (...) {
        failPage(describeCurrentException());
    }
}

// The browser took the WebGL context away: the show's GL names went with it.
EMSCRIPTEN_KEEPALIVE void morvanta_graphics_lost()
{
    dropPageShow();
}

// The context is back: the show is made anew at frame 0 (the page catches up with the music by
// skipping, which steps the automaton as before), with the poster drawn when `poster` is set.
// 0 on success.
EMSCRIPTEN_KEEPALIVE int morvanta_graphics_restored(int poster)
{
    try {
        if (!enableFloatTargets())
            throw std::runtime_error(floatTargetsMissing);
        startPageShow();
        if (poster)
            drawPoster();
        return 0;
    } catch (...) {
        failPage(describeCurrentException());
        return 1;
    }
}

}  // extern "C"

int main()
{
    if (!createContext()) {
        failPage("This browser offers no WebGL2, which the show needs to draw its pictures.");
        return 1;
    }
    if (!enableFloatTargets()) {
        failPage(floatTargetsMissing);
        return 1;
    }
    try {
        startPageShow();
        drawPoster();
    } catch (...) {
        failPage(describeCurrentException());
        return 1;
    }
    // The page shows the poster and that the music is being made, then asks for it.
    picturesReadyPage();
    return 0;
}
