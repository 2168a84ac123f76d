#pragma once

#include "app/DemoWindow.h"
#include "capture/FrameReader.h"
#include "show/Show.h"

#include <cstdint>
#include <functional>
#include <vector>

// The show rendered offline: the demo's window and Show, driven frame by frame with the demo's
// own clock (0.0, then plus 0.025 after every frame) and no frame-rate limit. Every frame up to
// the last one asked for is played, since the Life scenes depend on every step before them, but
// only the wanted ones are drawn: the others only advance what later frames build on
// (Show::advanceWithoutPicture), which costs a fraction of a drawn frame.
class ShowCapture {
public:
    using FrameWanted = std::function<bool(int frame)>;
    // The picture of `frame`: 1280 x 720 RGBA8, top row first.
    using FrameTaker = std::function<void(int frame, const std::vector<std::uint8_t>& rgba)>;
    // Called once a frame is drawn, before it is shown: its picture is in the window's back
    // buffer, which is bound for reading.
    using FrameDrawn = std::function<void(int frame)>;

    // Full screen like the demo, or, `windowed`, an ordinary window on the desktop.
    explicit ShowCapture(bool windowed = false);

    // Plays frames 0 .. lastFrame and hands each wanted frame's picture to `take`.
    void run(int lastFrame, const FrameWanted& wanted, const FrameTaker& take);
    // Plays frames 0 .. lastFrame and calls `drawn` after each wanted one.
    void run(int lastFrame, const FrameWanted& wanted, const FrameDrawn& drawn);

    // The window shows the drawn frames among every this many (and the last one). Pictures are
    // read from the back buffer, so showing them only lets a user watch the capture; on a
    // virtual X server each shown frame is a full-screen image copy.
    int showEvery = 1;

    DemoWindow demoWindow;
    Show show;
    FrameReader reader;
};
