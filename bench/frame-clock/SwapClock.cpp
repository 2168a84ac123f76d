// Preloaded into a program (LD_PRELOAD) to time its frames from outside. Each time a
// glXSwapBuffers returns (the software rasterizer has then drawn the frame and handed it to the
// X server) it writes one line to the file named by SWAP_CLOCK_FILE (standard error without
// it): the monotonic clock and the swapping thread's CPU time, both in seconds, then the number
// of heap allocations (malloc, calloc, realloc, memalign and the like) since the previous swap,
// made by the swapping thread and by all threads, and last the monotonic clock when the swap
// began. The thread's CPU time between two swaps does not grow with the load of the machine,
// and it holds the work the rasterizer does on the drawing thread, such as compiling shaders.
//
// With SWAP_CLOCK_PLAY_FILE, every alSourcePlay (the sound library starting a stream: the
// music's start) writes a line there too: the monotonic clock before and after the call.
//
// With SWAP_CLOCK_EXIT_AFTER=N the process ends right after its Nth swap, so that timing the
// start-up need not wait for the whole show nor count its exit. With SWAP_CLOCK_TRACE_FRAME=N
// the call stack of every allocation the swapping thread makes between swaps N and N + 1 is
// written to standard error.
#include <GL/glx.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<long> allAllocations{0};
thread_local long threadAllocations = 0;
thread_local bool tracing = false;
std::atomic<bool> traceSwappingThread{false};
thread_local bool isSwappingThread = false;

long environmentNumber(const char* name)
{
    const char* text = std::getenv(name);
    return text != nullptr ? std::atol(text) : -1L;
}

void countAllocation()
{
    allAllocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    if (isSwappingThread && !tracing && traceSwappingThread.load(std::memory_order_relaxed)) {
        tracing = true;  // backtrace may allocate itself
        void* frames[32];
        const int depth = backtrace(frames, 32);
        static const char separator[] = "-- allocation on the drawing thread:\n";
        [[maybe_unused]] const auto written = write(STDERR_FILENO, separator, sizeof separator - 1);
        backtrace_symbols_fd(frames, depth, STDERR_FILENO);
        tracing = false;
    }
}

std::FILE* clockFile()
{
    static std::FILE* const file = [] {
        const char* path = std::getenv("SWAP_CLOCK_FILE");
        std::FILE* opened = path != nullptr ? std::fopen(path, "w") : nullptr;
        return opened != nullptr ? opened : stderr;
    }();
    return file;
}

// Null without SWAP_CLOCK_PLAY_FILE.
std::FILE* playFile()
{
    static std::FILE* const file = [] {
        const char* path = std::getenv("SWAP_CLOCK_PLAY_FILE");
        return path != nullptr ? std::fopen(path, "w") : nullptr;
    }();
    return file;
}

timespec monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size)
{
    countAllocation();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    countAllocation();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size)
{
    countAllocation();
    return __libc_realloc(pointer, size);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    countAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    countAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size)
{
    countAllocation();
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr)
        return 12;  // ENOMEM
    *result = pointer;
    return 0;
}

void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    using SwapBuffers = void (*)(Display*, GLXDrawable);
    static const auto realSwapBuffers = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static const long exitAfter = environmentNumber("SWAP_CLOCK_EXIT_AFTER");
    static const long traceFrame = environmentNumber("SWAP_CLOCK_TRACE_FRAME");
    static long swaps = 0;
    static long allBefore = 0;
    static long threadBefore = 0;
    isSwappingThread = true;
    const timespec begin = monotonicNow();
    realSwapBuffers(display, drawable);
    const timespec now = monotonicNow();
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    const long all = allAllocations.load();
    const long thread = threadAllocations;
    std::fprintf(clockFile(), "%lld.%09ld %lld.%09ld %ld %ld %lld.%09ld\n", static_cast<long long>(now.tv_sec),
                 now.tv_nsec, static_cast<long long>(cpu.tv_sec), cpu.tv_nsec, thread - threadBefore,
                 all - allBefore, static_cast<long long>(begin.tv_sec), begin.tv_nsec);
    std::fflush(clockFile());
    ++swaps;
    traceSwappingThread.store(swaps == traceFrame);
    allBefore = allAllocations.load();
    threadBefore = threadAllocations;
    if (swaps == exitAfter)
        _exit(0);
}

void alSourcePlay(unsigned int source)
{
    using SourcePlay = void (*)(unsigned int);
    static const auto realSourcePlay = reinterpret_cast<SourcePlay>(dlsym(RTLD_NEXT, "alSourcePlay"));
    const timespec begin = monotonicNow();
    realSourcePlay(source);
    const timespec end = monotonicNow();
    if (std::FILE* file = playFile()) {
        std::fprintf(file, "%lld.%09ld %lld.%09ld\n", static_cast<long long>(begin.tv_sec), begin.tv_nsec,
                     static_cast<long long>(end.tv_sec), end.tv_nsec);
        std::fflush(file);
    }
}

}  // extern "C"
