#include "app/DemoWindow.h"

#include "gl/ScreenFramebuffer.h"

#include <GL/glew.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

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

// Fills the new window with black while the show gets ready, instead of whatever the screen
// held. The X server does it meanwhile, and so also sets up the window's pixels before the first
// frame, which would otherwise pay for that: on a virtual X server that made the first buffer
// swap take 27 ms instead of 13.
void paintBlack(Display* display, ::Window window, sf::Vector2u size)
{
    GC context = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, context, BlackPixel(display, DefaultScreen(display)));
    XFillRectangle(display, window, context, 0, 0, size.x, size.y);
    XFreeGC(display, context);
    XFlush(display);
}

sf::ContextSettings demoContextSettings()
{
    sf::ContextSettings settings;
    settings.depthBits = 24;
    settings.majorVersion = 3;
    settings.minorVersion = 3;
    settings.attributeFlags = sf::ContextSettings::Core;
    return settings;
}

std::string glVersionText()
{
    const GLubyte* version = glGetString(GL_VERSION);
    return version != nullptr ? reinterpret_cast<const char*>(version) : "unknown";
}

}  // namespace

DemoWindow::DemoWindow(unsigned int frameRateLimit, sf::Uint32 style)
    : displayCheck(connectToDisplay()),
      window(sf::VideoMode(frameWidth, frameHeight, 32), "Morvanta 2015 - Team quillon", style, demoContextSettings())
{
    paintBlack(displayCheck, window.getSystemHandle(), window.getSize());
    XCloseDisplay(displayCheck);
    displayCheck = nullptr;

    window.setActive(true);
    window.setFramerateLimit(frameRateLimit);
    // The audience watches the show, not a pointer in the middle of it.
    if (style == sf::Style::Fullscreen)
        window.setMouseCursorVisible(false);

    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK)
        throw WindowError(std::string("Cannot load the OpenGL entry points (GLEW: ") +
                          reinterpret_cast<const char*>(glewGetErrorString(glewStatus)) + ").");
    // On core contexts glewInit may leave GL_INVALID_ENUM behind; it means nothing here.
    glGetError();
    if (!GLEW_VERSION_3_3)
        throw WindowError("The demo needs OpenGL 3.3 or newer; this driver provides OpenGL " +
                          glVersionText() + ".");

    const sf::Vector2u size = window.getSize();
    presenter.emplace(static_cast<int>(size.x), static_cast<int>(size.y));
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
}

void DemoWindow::present()
{
    presenter->present();
    window.display();
}

void DemoWindow::finishFrame()
{
    presenter->present();
    glFinish();
}

void DemoWindow::swapBuffers()
{
    window.display();
}

DemoWindow::~DemoWindow()
{
    if (displayCheck != nullptr)
        XCloseDisplay(displayCheck);
}
