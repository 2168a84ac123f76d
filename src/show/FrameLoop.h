#pragma once

#include "show/SceneClock.h"

#include <functional>

class Show;

// The show's frames in order, one step at a time, on its frame-counted clock (SceneClock), up to
// the end of scene 3. Each step draws one frame with Show::drawFrame; what surrounds it (the
// window's events, showing the frame, pacing it, reading it back) is the caller's, in its
// FrameHooks. The demo, the capture and life-stats all step through it. Nothing here waits or
// loops, so a caller that is handed one frame at a time, such as a browser's animation
// callback, calls step() once per call.
class FrameLoop {
public:
    // The caller's share of every frame, told the frame in hand (its number and clock).
    class FrameHooks {
    public:
        virtual ~FrameHooks() = default;
        // Before the frame is drawn; false ends the show there (a window that was closed).
        virtual bool beforeFrame(const SceneClock& /*now*/) { return true; }
        // The frame is drawn into the window's framebuffer: show it, read it, wait for its time.
        virtual void frameDrawn(const SceneClock& now) = 0;
    };

    // Draws the frame of a clock value into the window's framebuffer.
    using DrawFrame = std::function<void(double clock)>;

    FrameLoop(Show& show, FrameHooks& hooks);
    FrameLoop(DrawFrame drawFrame, FrameHooks& hooks);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // One frame: the caller's beforeFrame, the drawing, its frameDrawn, and on to the next
    // frame. Returns false, without drawing, once the show is over or beforeFrame ended it.
    bool step();
    // Steps until the show is over.
    void run();
    // On to the next frame without drawing this one.
    void skip() { sceneClock.advance(); }

    // The frame in hand: the next one to draw, and the number drawn or skipped so far.
    int frame() const { return sceneClock.frame(); }
    double clock() const { return sceneClock.value(); }
    bool over() const { return sceneClock.scene() == Scene::End; }

private:
    DrawFrame drawFrame;
    FrameHooks& hooks;
    SceneClock sceneClock;
};
