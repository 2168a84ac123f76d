// The context the demo's own window code creates. The GPU tests make their own context, so a
// window that lost its depth buffer or its core 3.3 context would pass them all: the torus would
// then show its far side through its near side, or the shaders would not compile on drivers
// that give old contexts by default.
#include "app/DemoWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
// After the test library, whose names the X headers' macros would spoil.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

TEST(DemoWindowTest, ContextHasA24BitDepthBufferAndIsOpenGL33CoreOrNewer)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    DemoWindow demoWindow(0);

    const sf::ContextSettings settings = demoWindow.window.getSettings();
    EXPECT_GE(settings.depthBits, 24u);
    EXPECT_GE(settings.majorVersion * 10 + settings.minorVersion, 33u)
        << settings.majorVersion << "." << settings.minorVersion;
    EXPECT_NE(settings.attributeFlags & sf::ContextSettings::Core, 0u);

    // The driver's own view of the window's framebuffer and context.
    GLint depthBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    EXPECT_GE(depthBits, 24);
    GLint major = 0;
    GLint minor = 0;
    GLint profile = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_GE(major * 10 + minor, 33) << major << "." << minor;
    EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);

    // A depth value written into the window's framebuffer reads back.
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    float depth = -1.0f;
    glReadPixels(640, 360, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_FLOAT_EQ(depth, 0.25f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Whether the pointer, moved into the middle of the window, shows any pixel there: the X
// server's picture of the current pointer, through a connection of our own.
bool pointerShowsOver(sf::Window& window)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return true;
    const ::Window handle = window.getSystemHandle();
    const sf::Vector2u size = window.getSize();
    XWarpPointer(display, None, handle, 0, 0, 0, 0, static_cast<int>(size.x / 2), static_cast<int>(size.y / 2));
    XSync(display, False);
    bool visible = true;
    for (int attempt = 0; attempt < 50; ++attempt) {
        sf::Event event;
        while (window.pollEvent(event)) {
        }
        XFixesCursorImage* image = XFixesGetCursorImage(display);
        if (image == nullptr)
            break;
        visible = false;
        for (int i = 0; i < image->width * image->height; ++i)
            visible = visible || (image->pixels[i] >> 24) != 0;
        XFree(image);
        if (!visible)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
    return visible;
}

TEST(DemoWindowTest, FullScreenHidesThePointerWhileTheStudiosWindowKeepsIt)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    {
        DemoWindow fullScreen(0);
        EXPECT_FALSE(pointerShowsOver(fullScreen.window)) << "a pointer in the middle of the show";
    }
    DemoWindow onTheDesktop(0, sf::Style::Titlebar | sf::Style::Close);
    EXPECT_TRUE(pointerShowsOver(onTheDesktop.window));
}

}  // namespace
