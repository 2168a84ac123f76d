// The context the demo's own window code creates. The GPU tests make their own context, so a
// window that lost its depth buffer or its core 3.3 context would pass them all: the torus would
// then show its far side through its near side, or the shaders would not compile on drivers
// that give old contexts by default.
#include "app/DemoWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
