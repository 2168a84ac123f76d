#pragma once

#include "show/ShowNumbers.h"
#include "gl/OffscreenFramebuffer.h"

#include <optional>

// Shows the show's 1280 x 720 frames in a window of any size. A screen without a 1280 x 720
// mode gets a full-screen window of its own size; the frames are still drawn at 1280 x 720, and
// `present` shows each finished frame scaled to fit the window, centred, with black bars where
// the aspects differ. The scaling takes the nearest pixel, so the pixelizer's cells and the
// Life grid keep sharp edges.
//
// - A 1280 x 720 window: nothing of this happens; `present` does nothing.
// - A window at least 1280 x 720 each way: the frames are drawn into the window's lower-left
//   corner exactly as in a 1280 x 720 window; `present` copies that corner aside, clears the
//   window and copies the frame back, scaled.
// - A window smaller either way cannot hold the frame, so the frames are drawn into an
//   off-screen 1280 x 720 framebuffer (the screen framebuffer, see gl/ScreenFramebuffer)
//   instead, and `present` copies it into the window, scaled. Drawn off-screen, a few edge
//   pixels round differently from the window's framebuffer (the driver stores window rows the
//   other way up).
class FramePresenter {
public:
    // Where the frame lands in the window, in window pixels from the lower-left corner.
    struct Area {
        int x;
        int y;
        int width;
        int height;
        bool operator==(const Area&) const = default;
    };
    // The largest area of the frame's aspect that fits the window, centred.
    static Area fittedArea(int windowWidth, int windowHeight);

    FramePresenter(int windowWidth, int windowHeight);
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // Call when a frame is finished, before the window's buffers are swapped. Leaves the screen
    // framebuffer bound for the next frame.
    void present();

    bool scales() const { return frameCopy.has_value(); }
    bool drawsOffscreen() const { return scales() && !windowHoldsTheFrame; }

    const Area area;

private:
    const bool windowHoldsTheFrame;
    // The frame's stand-in or its copy; none in a 1280 x 720 window.
    std::optional<OffscreenFramebuffer> frameCopy;
};
