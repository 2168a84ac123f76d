#pragma once

#include "app/FramePacer.h"

#include <functional>
#include <memory>

class Synthesizer;
class TulkAudio;

// How runDemo runs; the defaults are the demo's.
struct DemoOptions {
    // Where the frames are paced: null for the system's steady clock. A test hands in a clock
    // that does not wait, to run the whole show through the same code in seconds.
    FramePacer::Clock* pacerClock = nullptr;
    // When given, receives the number of frames shown.
    long* framesDisplayed = nullptr;
    // When given, told each step of start-up and teardown as it is done ("synthesizer",
    // "audio stream", ..., "quad deleted", ...), for tests of their order.
    std::function<void(const char* step)> trace;
    // When given, makes the stream that plays the soundtrack of `synthesizer` in place of a plain
    // TulkAudio: a test hands in one whose start it can delay and watch.
    std::function<std::unique_ptr<TulkAudio>(Synthesizer& synthesizer)> makeStream;
    // When given, told each frame's number right after its buffers were swapped, which shows it.
    std::function<void(long frame)> frameShown;
};

// The demo from start to end: window, show, soundtrack, the loop at 50 frames per second and the
// teardown. Returns the process exit status: 0 after the end of the show or a close request, 1
// when start-up fails (one message on standard error; nothing is aborted).
int runDemo(const DemoOptions& options = {});
