// Preloaded into a program (LD_PRELOAD) to time its frames from outside: each time a
// glXSwapBuffers returns (the software rasterizer has then drawn the frame and handed it to the
// X server) it writes the monotonic clock and the CPU time of the swapping thread, both in
// seconds, as one line to the file named by SWAP_CLOCK_FILE (standard error without it). The
// thread's CPU time between two swaps does not grow with the load of the machine, and it
// holds the work the rasterizer does on the drawing thread, such as compiling shaders. With SWAP_CLOCK_EXIT_AFTER=N the process ends
// right after its Nth swap, so that timing the start-up need not wait for the whole show nor
// count its exit.
#include <GL/glx.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::FILE* clockFile()
{
    static std::FILE* const file = [] {
        const char* path = std::getenv("SWAP_CLOCK_FILE");
        std::FILE* opened = path != nullptr ? std::fopen(path, "w") : nullptr;
        return opened != nullptr ? opened : stderr;
    }();
    return file;
}

long swapsBeforeExit()
{
    static const long count = [] {
        const char* text = std::getenv("SWAP_CLOCK_EXIT_AFTER");
        return text != nullptr ? std::atol(text) : 0L;
    }();
    return count;
}

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    using SwapBuffers = void (*)(Display*, GLXDrawable);
    static const auto realSwapBuffers = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static long swaps = 0;
    realSwapBuffers(display, drawable);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    std::fprintf(clockFile(), "%lld.%09ld %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec,
                 static_cast<long long>(cpu.tv_sec), cpu.tv_nsec);
    std::fflush(clockFile());
    if (++swaps == swapsBeforeExit()) {
        _exit(0);
    }
}
