// Preloaded into a program (LD_PRELOAD) to time its start-up from outside: when the first
// glXSwapBuffers returns (the software rasterizer has then drawn the frame and handed it to
// the X server) it writes the monotonic clock, in seconds, to the file named by
// FIRST_SWAP_CLOCK_FILE (standard error without it), then swaps. With FIRST_SWAP_EXIT=1 the
// process ends right there, so that a measurement need not wait for the whole show.
#include <GL/glx.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool swappedBefore = false;

void writeClock(const timespec& now)
{
    const char* path = std::getenv("FIRST_SWAP_CLOCK_FILE");
    std::FILE* out = path != nullptr ? std::fopen(path, "w") : stderr;
    if (out == nullptr) {
        return;
    }
    std::fprintf(out, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    if (out != stderr) {
        std::fclose(out);
    }
}

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    using SwapBuffers = void (*)(Display*, GLXDrawable);
    static const auto realSwapBuffers = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    if (!swappedBefore) {
        swappedBefore = true;
        realSwapBuffers(display, drawable);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        writeClock(now);
        const char* exitNow = std::getenv("FIRST_SWAP_EXIT");
        if (exitNow != nullptr && std::strcmp(exitNow, "1") == 0) {
            _exit(0);
        }
        return;
    }
    realSwapBuffers(display, drawable);
}
