#pragma once

#include "app/FramePresenter.h"
#include "app/platform/DisplayCheck.h"

#include <SFML/Window.hpp>

#include <optional>
#include <stdexcept>

// Why the demo's window or its OpenGL context could not be set up; the message is meant for the
// user.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The demo's full-screen 1280 x 720 window with a current OpenGL 3.3 core context (24 depth
// bits) and its entry points loaded. A frame-rate limit of 0 means none. On a screen without a
// 1280 x 720 mode the window takes the screen's size, and the frames are shown scaled to fit
// (FramePresenter). The full-screen window hides the mouse pointer. Tools that want a
// 1280 x 720 window on the desktop instead (the studio) pass another window style, and keep it.
class DemoWindow {
public:
    explicit DemoWindow(unsigned int frameRateLimit, sf::Uint32 style = sf::Style::Fullscreen);
    ~DemoWindow();
    DemoWindow(const DemoWindow&) = delete;
    DemoWindow& operator=(const DemoWindow&) = delete;

    // Shows the finished frame: scaled into the window when it is not 1280 x 720, then the
    // buffer swap (where the frame-rate limit waits).
    void present();
    // present in two halves, for a caller that shows the frame at a chosen moment: the scaling,
    // then the wait until the rasterizer has drawn everything ...
    void finishFrame();
    // ... and the buffer swap alone, which then shows the frame at once.
    void swapBuffers();
    // Swaps in a black picture, as black as the window already is. The first buffer swap costs
    // the window system a one-time set-up (about 10 ms with the software rasterizer); done
    // during start-up, it is not paid by the first frame of the show. Leaves the frames'
    // framebuffer bound.
    void swapInBlack();

private:
    // Made before the window: the window library aborts the process when there is no display.
    DisplayCheck displayCheck;

public:
    sf::Window window;
    std::optional<FramePresenter> presenter;  // made once the context is current
};
