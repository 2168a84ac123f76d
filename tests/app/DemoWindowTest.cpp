// The context the demo's own window code creates. The GPU tests make their own context, so a
// window that lost its depth buffer or its core 3.3 context would pass them all: the torus would
// then show its far side through its near side, or the shaders would not compile on drivers
// that give old contexts by default.
#include "app/DemoWindow.h"
#include "gl/ScreenFramebuffer.h"
#include "support/ScreenGrab.h"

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

// The swap made during start-up, before the music, shows black however the frames' framebuffer
// was left by the passes drawn out of sight, and leaves the state the first frame starts from.
TEST(DemoWindowTest, TheStartUpSwapShowsBlackAndLeavesTheFramesStateAsItWas)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    DemoWindow demoWindow(0);
    // Red: neither the black looked for nor the X server's own background.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.25f, 0.5f, 0.75f, 0.5f);

    demoWindow.swapInBlack();
    glFinish();

    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), screenFramebuffer());
    GLfloat clearColour[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    EXPECT_FLOAT_EQ(clearColour[0], 0.25f);
    EXPECT_FLOAT_EQ(clearColour[1], 0.5f);
    EXPECT_FLOAT_EQ(clearColour[2], 0.75f);
    EXPECT_FLOAT_EQ(clearColour[3], 0.5f);
    // The window is shown, and the swap reaches the screen, a moment later: until then the
    // screen shows the server's background.
    const sf::Vector2u size = demoWindow.window.getSize();
    const int middleX = static_cast<int>(size.x) / 2;
    const int middleY = static_cast<int>(size.y) / 2;
    ScreenGrab grab;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        grab = grabScreen(std::getenv("DISPLAY"));
    } while (!grab.pixels.empty() && grab.at(middleX, middleY) != 0x000000 && grab.at(middleX, middleY) != 0xff0000 &&
             std::chrono::steady_clock::now() < giveUp);
    // A black window painted at its opening may come first: look once more, after the swap.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    grab = grabScreen(std::getenv("DISPLAY"));
    ASSERT_FALSE(grab.pixels.empty());
    EXPECT_TRUE(grab.blackIn(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)))
        << "the middle shows " << std::hex << grab.at(middleX, middleY);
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
