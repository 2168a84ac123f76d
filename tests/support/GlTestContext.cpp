/*
 * Creates one OpenGL window for the whole process and reads pixels, textures and state back from
 * its context. The first suite's set-up makes the window and loads the GL functions, and later
 * suites find the window and return early. The set-up before each test fails the test if that did
 * not work, and otherwise makes the context current again and resets framebuffer and viewport.
 */
#include "support/GlTestContext.h"

#include "support/DisplayConnection.h"

#include <SFML/Window.hpp>

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<sf::Window>& sharedWindow()
{
    static std::unique_ptr<sf::Window> window;
    return window;
}

bool contextReady = false;

}  // namespace

void GlTest::SetUpTestSuite()
{
    // Without a display this returns quietly, and SetUp then reports the reason in each test.
    if (sharedWindow() || std::getenv("DISPLAY") == nullptr || !holdDisplayConnection())
        return;
    sf::ContextSettings settings;
    settings.depthBits = 24;
    settings.majorVersion = 3;
    settings.minorVersion = 3;
    settings.attributeFlags = sf::ContextSettings::Core;
    sharedWindow() = std::make_unique<sf::Window>(sf::VideoMode(1280, 720), "gl test", sf::Style::None, settings);
    sharedWindow()->setActive(true);
    // Has GLEW ask the driver for entry points even where the extension string, which core
    // contexts no longer offer, does not list them.
    glewExperimental = GL_TRUE;
    contextReady = glewInit() == GLEW_OK;
    glGetError();  // glewInit may leave GL_INVALID_ENUM behind on core contexts
}

void GlTest::SetUp()
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GPU tests need an X display: run them under xvfb-run";
    ASSERT_TRUE(contextReady) << "could not create an OpenGL 3.3 context";
    sharedWindow()->setActive(true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1280, 720);
}

std::vector<float> GlTest::readPixels(int x, int y, int width, int height)
{
    std::vector<float> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_FLOAT, pixels.data());
    return pixels;
}

std::array<float, 4> GlTest::readPixel(int x, int y)
{
    auto pixels = readPixels(x, y, 1, 1);
    return {pixels[0], pixels[1], pixels[2], pixels[3]};
}

std::vector<float> GlTest::readTexture(GLuint texture, int width, int height)
{
    std::vector<float> texels(static_cast<size_t>(width) * height * 4);
    // The caller's texture binding is put back afterwards, so reading a texture does not disturb
    // the state under test.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, texels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return texels;
}

GLint GlTest::integerState(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}
