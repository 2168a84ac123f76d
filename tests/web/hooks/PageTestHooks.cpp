// What the browser tests call in the test build of the page (morvanta-2015-test.html), and only
// there: frames stepped one by one whatever the time, the picture and the automaton's grid read
// back, the frames drawn and skipped. page-hooks.js reaches them from the page's side.

#include "analysis/LifeLiveliness.h"
#include "show/ShowNumbers.h"
#include "web/PageShow.h"

#include <emscripten/emscripten.h>

#include "gl/GlApi.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint8_t> screenPixels;
std::array<int, 6> sceneCounts{};
LifeLiveliness liveliness;
std::vector<float> lifeTexels;
std::vector<int> lifeFigures;

}  // namespace

extern "C" {

// Starts the show over and forgets the generations recorded.
EMSCRIPTEN_KEEPALIVE void morvanta_test_start()
{
    startPageShow();
    liveliness = LifeLiveliness{};
}

// Draws the next frame whatever the time; 0 once the show is over.
EMSCRIPTEN_KEEPALIVE int morvanta_test_draw_next()
{
    pageShow().drawNext();
    return pageShow().ended() ? 0 : 1;
}

// Skips the next frame, doing only what later frames depend on; 0 once the show is over.
EMSCRIPTEN_KEEPALIVE int morvanta_test_skip_next()
{
    pageShow().skipNext();
    return pageShow().ended() ? 0 : 1;
}

// Frames drawn and skipped per scene: drawn, skipped for scene 1, then 2, then 3.
EMSCRIPTEN_KEEPALIVE const int* morvanta_test_scene_counts()
{
    const auto& counts = pageShow().sceneCounts;
    for (std::size_t scene = 0; scene < counts.size(); ++scene) {
        sceneCounts[2 * scene] = counts[scene].drawn;
        sceneCounts[2 * scene + 1] = counts[scene].skipped;
    }
    return sceneCounts.data();
}

// The picture last drawn, 1280 x 720 RGBA, rows bottom-up; valid until the next call.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* morvanta_test_read_screen()
{
    screenPixels.resize(static_cast<std::size_t>(frameWidth) * frameHeight * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, screenPixels.data());
    return screenPixels.data();
}

// Reads the automaton's grid as it is now and records it as the next generation.
EMSCRIPTEN_KEEPALIVE void morvanta_test_record_life()
{
    const RenderTarget& grid = pageShow().show.lifeTarget;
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
EMSCRIPTEN_KEEPALIVE const int* morvanta_test_life_figures()
{
    lifeFigures.assign(1, static_cast<int>(liveliness.generations.size()));
    for (const LifeLiveliness::Generation& generation : liveliness.generations) {
        lifeFigures.push_back(generation.live);
        lifeFigures.push_back(generation.changed);
    }
    return lifeFigures.data();
}

}  // extern "C"
