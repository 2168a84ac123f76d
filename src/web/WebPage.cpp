/*
 * Hands start-up failure, picture readiness and the finished soundtrack to the page's Morvanta
 * object, turning C++ strings and vectors into the pointers and numbers that the EM_JS functions
 * take.
 */
#include "web/WebPage.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(void, pageFail, (const char* message), { Morvanta.fail(UTF8ToString(message)); });

EM_JS(void, pagePicturesReady, (), { Morvanta.picturesReady(); });

// Copied out of the module's memory as floats, the form Web Audio plays.
EM_JS(void, pageReady, (const std::int16_t* samples, int count, int samplesPerFrame, int frames), {
    const song = new Float32Array(count);
    const first = samples >> 1;
    for (let i = 0; i < count; ++i)
        song[i] = HEAP16[first + i] / 32768;
    Morvanta.ready(song, samplesPerFrame, frames);
});

}  // namespace

void failPage(const std::string& message)
{
    pageFail(message.c_str());
}

void picturesReadyPage()
{
    pagePicturesReady();
}

void readyPage(const std::vector<std::int16_t>& soundtrack, int samplesPerFrame, int frames)
{
    // The count is in samples, not bytes; the vector need only live through this call, which
    // copies it.
    pageReady(soundtrack.data(), static_cast<int>(soundtrack.size()), samplesPerFrame, frames);
}
