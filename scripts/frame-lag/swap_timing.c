/* Preloaded into the demo (LD_PRELOAD) to time, on the monotonic clock, when the music starts
 * (the sound library's alSourcePlay) and when every frame is shown (glXSwapBuffers, before and
 * after the real call), without touching the program. One line per event in $SWAP_LOG:
 * "play|swap BEGIN END" in seconds. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* logFile;

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static void logEvent(const char* what, double begin, double end)
{
    if (logFile == NULL) {
        const char* path = getenv("SWAP_LOG");
        logFile = fopen(path != NULL ? path : "swap.log", "w");
        if (logFile == NULL)
            return;
    }
    fprintf(logFile, "%s %.6f %.6f\n", what, begin, end);
    fflush(logFile);
}

void glXSwapBuffers(void* display, unsigned long drawable)
{
    static void (*real)(void*, unsigned long);
    if (real == NULL)
        real = (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
    const double begin = now();
    real(display, drawable);
    logEvent("swap", begin, now());
}

void alSourcePlay(unsigned int source)
{
    static void (*real)(unsigned int);
    if (real == NULL)
        real = (void (*)(unsigned int))dlsym(RTLD_NEXT, "alSourcePlay");
    const double begin = now();
    real(source);
    logEvent("play", begin, now());
}
