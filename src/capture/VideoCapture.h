#pragma once

#include "show/Timeline.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "capture/ShowSoundtrack.h"
#include "capture/VideoEncoder.h"

// A capture stopped on request (Ctrl-C) before its end.
class CaptureInterrupted : public VideoError {
public:
    using VideoError::VideoError;
};

// The show as a video file: every frame drawn by Show::drawFrame on the demo's clock (0.025 per
// frame, without a frame-rate limit), frame n shown at n / 50 s, with the demo's soundtrack
// starting with frame 0.
struct VideoCaptureSettings {
    std::filesystem::path output;
    int firstFrame = 0;                   // a clip of frames firstFrame ... lastFrame, with their sound
    int lastFrame = displayedFrames - 1;  // frames 0 ... lastFrame
    bool progressInPlace = false;         // one line rewritten on a terminal
    bool windowed = false;                // an ordinary window instead of the full screen
};

// Needs an X display for the window, like the demo. Throws VideoError (and the window's
// errors) with a message for the user; nothing is left under the output name then.
void captureVideo(const VideoCaptureSettings& settings);

// Set from a signal handler: the capture stops at the next frame and leaves nothing behind.
void requestCaptureStop();
