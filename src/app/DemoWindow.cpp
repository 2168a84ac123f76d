/*
 * Opens the window with its OpenGL 3.3 core context, loads the entry points and then builds the
 * presenter, which needs both. A frame is shown either by present or by finishFrame followed by
 * swapBuffers; both routes run the presenter before the swap, because until then the frame may not
 * be in the window at its final size. Set-up errors found here leave the constructor as
 * WindowError.
 */
#include "app/DemoWindow.h"

#include "gl/ScreenFramebuffer.h"

#include <GL/glew.h>
#include <string>

namespace {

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
    // glGetString returns null on failure, and building a std::string from null is undefined,
    // hence the fallback text.
    const GLubyte* version = glGetString(GL_VERSION);
    return version != nullptr ? reinterpret_cast<const char*>(version) : "unknown";
}

}  // namespace

DemoWindow::DemoWindow(unsigned int frameRateLimit, sf::Uint32 style)
    : window(sf::VideoMode(frameWidth, frameHeight, 32), "Morvanta 2015 - Team quillon", style, demoContextSettings())
{
    displayCheck.paintBlack(window.getSystemHandle(), window.getSize());

    window.setActive(true);
    window.setFramerateLimit(frameRateLimit);
    // The audience watches the show, not a pointer in the middle of it.
    if (style == sf::Style::Fullscreen)
        window.setMouseCursorVisible(false);

    // Makes GLEW load entry points the driver does not announce in its extension string; must be
    // set before glewInit.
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

    // Read back, since the window may not have got the size it asked for.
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

void DemoWindow::swapInBlack()
{
    // The swap shows framebuffer 0, while screenFramebuffer() may be an off-screen one.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The clear colour is context state that later frames may depend on, so it is saved and put
    // back.
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    window.display();
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
}

// Members go in reverse order: the presenter makes its last OpenGL calls while the window still
// exists.
DemoWindow::~DemoWindow() = default;
