/*
 * Checks a full-screen quad against live GL state, from the upload of its vertices to the deletion
 * of its names. Each test builds its own quad in the GlTest context and reads the outcome back
 * through GL queries or a texture. The drawing test binds no vertex array itself: it relies on the
 * constructor leaving the quad's array bound. Deletion is tested on two paths, the destructor
 * alone and an early release followed by the destructor.
 */
#include "support/GlTestContext.h"

#include "show/FullscreenQuad.h"
#include "gl/RenderTarget.h"

#include <cstring>

namespace {

using FullscreenQuadTest = GlTest;

TEST_F(FullscreenQuadTest, HoldsTheTwoTrianglesAndFeedsAttributeZero)
{
    FullscreenQuad quad;
    EXPECT_EQ(integerState(GL_VERTEX_ARRAY_BINDING), static_cast<GLint>(quad.quadVertexArray))
        << "the vertex array stays bound";

    const float expected[18] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0};
    float stored[18] = {};
    GLint size = 0, usage = 0;
    glBindBuffer(GL_ARRAY_BUFFER, quad.quadBuffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(stored), stored);
    // Six vertices of three 4-byte floats: 6 * 3 * 4 = 72 bytes.
    EXPECT_EQ(size, 72);
    EXPECT_EQ(usage, GL_STATIC_DRAW);
    EXPECT_EQ(std::memcmp(stored, expected, sizeof(stored)), 0);

    // The stride starts at -1 because 0 is the expected answer, so a query that wrote nothing
    // cannot pass.
    GLint enabled = 0, components = 0, type = 0, stride = -1, buffer = 0;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_SIZE, &components);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
    EXPECT_EQ(enabled, GL_TRUE);
    EXPECT_EQ(components, 3);
    EXPECT_EQ(type, GL_FLOAT);
    EXPECT_EQ(stride, 0);
    EXPECT_EQ(buffer, static_cast<GLint>(quad.quadBuffer));
}

// Both triangles face the viewer (counter-clockwise) and together cover every pixel once.
TEST_F(FullscreenQuadTest, CoversEveryPixelWithFrontFacingTriangles)
{
    FullscreenQuad quad;
    // With both sides odd, the centre of the middle pixel (18, 11) lies exactly on the diagonal
    // the triangles share, so a gap or a double hit there would show.
    RenderTarget target(37, 23);
    const char* vertexSource =
        "#version 330 core\nlayout(location = 0) in vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n";
    const char* fragmentSource =
        "#version 330 core\nout vec4 f;\nvoid main() { f = vec4(1.0, 0.0, 0.0, 1.0); }\n";
    GLuint program = glCreateProgram();
    for (auto [stage, source] : {std::pair{GL_VERTEX_SHADER, vertexSource}, std::pair{GL_FRAGMENT_SHADER, fragmentSource}}) {
        GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // A shader still attached is only marked here; it goes when the program is deleted.
        glDeleteShader(shader);
    }
    glLinkProgram(program);

    target.bind();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // With back faces culled, a clockwise triangle would leave its part of the target at 0.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);  // a pixel drawn twice would read 2
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    target.unbind();
    glDeleteProgram(program);

    const auto texels = readTexture(target.texture, 37, 23);
    int covered = 0;
    // Steps through the red channel, four floats per pixel; 0 means missed, and only exactly 1
    // counts as covered.
    for (size_t i = 0; i < texels.size(); i += 4)
        covered += texels[i] == 1.0f ? 1 : 0;
    EXPECT_EQ(covered, 37 * 23);
}

TEST_F(FullscreenQuadTest, DestroyingDeletesBufferAndVertexArray)
{
    GLuint buffer = 0, vertexArray = 0;
    {
        FullscreenQuad quad;
        buffer = quad.quadBuffer;
        vertexArray = quad.quadVertexArray;
    }
    EXPECT_FALSE(glIsBuffer(buffer));
    EXPECT_FALSE(glIsVertexArray(vertexArray));
}

// The demo's teardown deletes the quad before the rest of the show; what is left to destroy
// then must not delete the names again (the driver may have handed them out anew).
TEST_F(FullscreenQuadTest, ReleaseDeletesBothNowAndLeavesNothingForTheDestructor)
{
    GLuint reused = 0;
    {
        FullscreenQuad quad;
        const GLuint buffer = quad.quadBuffer;
        const GLuint vertexArray = quad.quadVertexArray;
        quad.release();
        EXPECT_FALSE(glIsBuffer(buffer));
        EXPECT_FALSE(glIsVertexArray(vertexArray));
        // GL ignores the name 0 in delete calls, so zeroed members make a second deletion
        // harmless.
        EXPECT_EQ(quad.quadBuffer, 0u);
        EXPECT_EQ(quad.quadVertexArray, 0u);
        glGenBuffers(1, &reused);
        // A generated name becomes a buffer object only once it is bound; without this, glIsBuffer
        // would be false below whatever the destructor did.
        glBindBuffer(GL_ARRAY_BUFFER, reused);
    }
    EXPECT_TRUE(glIsBuffer(reused)) << "the released quad deleted a buffer that is no longer its own";
    glDeleteBuffers(1, &reused);
}

}  // namespace
