#include "app/platform/DisplayCheck.h"

#include "app/DemoWindow.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

// Our own connection to the X server, opened (and checked) before the window. Held until the
// window is painted, so that an X server that resets after its last client left cannot do so in
// between.
struct DisplayCheck::Connection {
    Display* display;
};

namespace {

// Connects to the X server named by DISPLAY. An X server that has just lost its last client
// refuses connections for a moment while it resets, so a refused connection is tried again.
Display* connectToDisplay()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        throw WindowError("No display: DISPLAY is not set. The demo needs an X display for its "
                          "full-screen window (without one, run it inside Xvfb: "
                          "xvfb-run -a -s \"-screen 0 1280x720x24\" ./demo).");
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr))
            return display;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw WindowError(std::string("Cannot open the X display \"") + name + "\".");
}

}  // namespace

DisplayCheck::DisplayCheck() : connection(new Connection{connectToDisplay()}) {}

DisplayCheck::~DisplayCheck()
{
    if (connection != nullptr)
        XCloseDisplay(connection->display);
    delete connection;
}

// The X server fills the window meanwhile, and so also sets up the window's pixels before the
// first frame, which would otherwise pay for that: on a virtual X server that made the first
// buffer swap take 27 ms instead of 13.
void DisplayCheck::paintBlack(sf::WindowHandle window, sf::Vector2u size)
{
    Display* display = connection->display;
    GC context = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, context, BlackPixel(display, DefaultScreen(display)));
    XFillRectangle(display, window, context, 0, 0, size.x, size.y);
    XFreeGC(display, context);
    XFlush(display);
    XCloseDisplay(display);
    delete connection;
    connection = nullptr;
}
