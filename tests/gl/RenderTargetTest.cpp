/*
 * Checks the off-screen render target against a live GL context: the state its constructor leaves,
 * the format of its texture, what its framebuffer holds, and what binding, unbinding and
 * destruction do. Each test builds its own target and reads the outcome back through GL queries or
 * readTexture. The sampling test goes furthest: it draws one target's texture into a second target
 * through DefaultProgram, then compares the result with the wrap and filter rule worked out on the
 * CPU.
 */
#include "support/GlTestContext.h"

#include "gl/DefaultProgram.h"
#include "gl/RenderTarget.h"

#include <cmath>
#include <vector>

namespace {

using RenderTargetTest = GlTest;

TEST_F(RenderTargetTest, ConstructionLeavesTheWindowBoundAndTheTextureBound)
{
    RenderTarget target(32, 16);
    EXPECT_EQ(target.width, 32);
    EXPECT_EQ(target.height, 16);
    ASSERT_NE(target.framebuffer, 0u);
    ASSERT_NE(target.texture, 0u);
    EXPECT_EQ(integerState(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), static_cast<GLint>(target.texture));
}

TEST_F(RenderTargetTest, TextureIsFloatRgbaWithNearestFilteringAndRepeatWrapping)
{
    RenderTarget target(32, 16);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    GLint format = 0, width = 0, height = 0, param = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(format, GL_RGBA32F);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 16);
    for (GLenum name : {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER}) {
        glGetTexParameteriv(GL_TEXTURE_2D, name, &param);
        EXPECT_EQ(param, GL_NEAREST);
    }
    for (GLenum name : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        glGetTexParameteriv(GL_TEXTURE_2D, name, &param);
        EXPECT_EQ(param, GL_REPEAT);
    }
}

TEST_F(RenderTargetTest, FramebufferHasTheTextureAsItsOnlyColourAttachment)
{
    RenderTarget target(8, 8);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    GLint attached = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    EXPECT_EQ(attached, static_cast<GLint>(target.texture));
    // Starts at -1 because GL_NONE is 0: a query that wrote nothing must not pass for an empty
    // depth attachment.
    GLint depthType = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
    EXPECT_EQ(depthType, GL_NONE);
    // The draw buffer is state of the framebuffer object, so this has to be asked while the target
    // is still bound.
    EXPECT_EQ(integerState(GL_DRAW_BUFFER0), GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(RenderTargetTest, KeepsValuesOutsideTheUnitRange)
{
    RenderTarget target(4, 4);
    target.bind();
    // All four values are exact in binary floating point, so the comparisons below can be exact. A
    // normalised format would have clamped them to 0, 1, 1 and 0.
    glClearColor(-2.5f, 3.75f, 1000.0f, -0.125f);
    glClear(GL_COLOR_BUFFER_BIT);
    target.unbind();
    const auto texels = readTexture(target.texture, 4, 4);
    for (size_t i = 0; i < texels.size(); i += 4) {
        EXPECT_EQ(texels[i + 0], -2.5f);
        EXPECT_EQ(texels[i + 1], 3.75f);
        EXPECT_EQ(texels[i + 2], 1000.0f);
        EXPECT_EQ(texels[i + 3], -0.125f);
    }
}

TEST_F(RenderTargetTest, BindDrawsIntoTheTargetWithItsViewportAndUnbindKeepsTheViewport)
{
    RenderTarget target(32, 32);
    // A size unlike the target's, so that the 32 x 32 found afterwards can only come from bind().
    glViewport(0, 0, 1280, 720);
    target.bind();
    EXPECT_EQ(integerState(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(target.framebuffer));
    EXPECT_EQ(integerState(GL_READ_FRAMEBUFFER_BINDING), static_cast<GLint>(target.framebuffer));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 32);

    target.unbind();
    EXPECT_EQ(integerState(GL_DRAW_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(integerState(GL_READ_FRAMEBUFFER_BINDING), 0);
    // The viewport is still the target's 32 x 32, not the 1280 x 720 set before bind(). Code that
    // draws to the window after unbind() has to set its own viewport.
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 32);
}

// A 4 x 1 target with texels 0, 1, 2, 3 in red is sampled across u = -1 .. 1 at 16 points:
// repeat wrapping maps u to fract(u), nearest filtering picks texel floor(4 * fract(u)).
TEST_F(RenderTargetTest, SamplingRepeatsPastTheEdgesAndPicksTheNearestTexel)
{
    RenderTarget source(4, 1);
    const float texels[4 * 4] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1};
    glBindTexture(GL_TEXTURE_2D, source.texture);
    // Replaces texels in storage the constructor has already allocated. Red values 2 and 3 survive
    // because the format is floating point.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 1, GL_RGBA, GL_FLOAT, texels);

    // Sixteen samples over two units of u lie 0.125 apart, with centres at odd multiples of 1/16.
    // Texel edges lie at multiples of 1/4, so no sample falls on an edge where rounding could pick
    // either neighbour.
    constexpr int samples = 16;
    RenderTarget target(samples, 1);
    // A quad whose texture coordinates run from -1 at the left edge to 1 at the right edge.
    const float positions[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0};
    const float texCoords[] = {-1, 0.5f, 1, 0.5f, -1, 0.5f, -1, 0.5f, 1, 0.5f, 1, 0.5f};
    GLuint vertexArray = 0, buffers[2] = {};
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(positions), positions, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(texCoords), texCoords, GL_STATIC_DRAW);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    DefaultProgram program;
    // bind() also sets the viewport to 16 x 1, so the quad covers each texel of the target once.
    target.bind();
    glUseProgram(program.name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.texture);
    glUniform1i(glGetUniformLocation(program.name, "uTextureSampler"), 0);
    glUniform1i(glGetUniformLocation(program.name, "uTextureFlag"), 1);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glUseProgram(0);
    target.unbind();
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vertexArray);

    const auto result = readTexture(target.texture, samples, 1);
    for (int i = 0; i < samples; ++i) {
        const double u = -1.0 + (i + 0.5) * 2.0 / samples;
        // Subtracting the floor keeps the result in 0 to 1 for negative u, where std::fmod would
        // keep the sign. For i = 0, u is -0.9375, wrapped is 0.0625 and the texel is 0; for i = 7,
        // u is -0.0625, wrapped is 0.9375 and the texel is 3.
        const double wrapped = u - std::floor(u);
        const float expected = static_cast<float>(std::floor(wrapped * 4.0));
        EXPECT_EQ(result[i * 4], expected) << "sample " << i << " at u = " << u;
    }
}

TEST_F(RenderTargetTest, DestroyingDeletesBothObjects)
{
    // The names are copied out because the target no longer exists when GL is asked about them.
    GLuint framebuffer = 0, texture = 0;
    {
        RenderTarget target(8, 8);
        framebuffer = target.framebuffer;
        texture = target.texture;
    }
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    EXPECT_FALSE(glIsTexture(texture));
}

}  // namespace
