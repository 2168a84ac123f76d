/*
 * Runs the built-in shader program on a few points or one quad, drawn into tiny float targets
 * whose texels are then compared. VertexData supplies the vertices and leaves its vertex array
 * bound, so the tests draw without binding anything themselves. They cover the locations callers
 * rely on, the colour each vertex gets from its index, the matrix, the switch from vertex colour
 * to texture, and the program's lifetime.
 */
#include "support/GlTestContext.h"

#include "gl/DefaultProgram.h"
#include "gl/RenderTarget.h"

#include <array>
#include <vector>

namespace {

// Vertices with a position (attribute 0) and a texture coordinate (attribute 2), as the torus
// scene feeds the built-in program.
class VertexData {
public:
    // Expects three floats per position and two per texture coordinate, for the same number of
    // vertices; nothing checks this. The vertex array must stay bound until the draw, so no other
    // may be bound in between.
    VertexData(const std::vector<float>& positions, const std::vector<float>& texCoords)
    {
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, positions.size() * sizeof(float), positions.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // A stride of 0 means tightly packed, and the null pointer is offset 0 in the buffer bound
        // just before. The call records that buffer, so each glBindBuffer has to come ahead of its
        // pointer call.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ARRAY_BUFFER, texCoords.size() * sizeof(float), texCoords.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        // aNormal stays at its constant default.
        glDisableVertexAttribArray(1);
        // With the array off, every vertex reads this one value. It belongs to the context and not
        // to the vertex array, so it outlives this object.
        glVertexAttrib3f(1, 0.0f, 0.0f, 1.0f);
    }
    ~VertexData()
    {
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &vertexArray);
    }

    GLuint vertexArray = 0;
    GLuint buffers[2] = {};
};

// Entry k is k + 1 in binary with red as 4, green as 2 and blue as 1: entry 4 is 5, red plus blue.
// Black (0) and white (7) are left out.
const std::array<std::array<float, 3>, 6> distinctColors = {{
    {0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0},
}};

using DefaultProgramTest = GlTest;

TEST_F(DefaultProgramTest, BuildsWithItsAttributeLocationsAndUniforms)
{
    DefaultProgram program;
    ASSERT_NE(program.name, 0u);
    EXPECT_EQ(glGetAttribLocation(program.name, "aPosition"), 0);
    // Nothing is lit, so the compiler may drop aNormal as inactive; if it is kept, it is at 1.
    const GLint normal = glGetAttribLocation(program.name, "aNormal");
    EXPECT_TRUE(normal == 1 || normal == -1) << normal;
    EXPECT_EQ(glGetAttribLocation(program.name, "aTexCoord"), 2);
    for (const char* uniform : {"uModelToClip", "uTextureFlag", "uTextureSampler"})
        EXPECT_NE(glGetUniformLocation(program.name, uniform), -1) << uniform;
    GLint attached = -1;
    glGetProgramiv(program.name, GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(attached, 0) << "the stages are detached and deleted once linked";
}

// Twelve one-pixel points in a row: vertex i must come out in distinctColors[i mod 6].
TEST_F(DefaultProgramTest, VerticesCycleThroughTheSixDistinctColours)
{
    constexpr int count = 12;
    RenderTarget target(count, 1);
    std::vector<float> positions, texCoords;
    for (int i = 0; i < count; ++i) {
        // Puts point i on the centre of texel i: i = 0 gives x = -0.917 and i = 11 gives 0.917. A
        // point on a texel edge could land on either side.
        positions.insert(positions.end(), {(i + 0.5f) / count * 2.0f - 1.0f, 0.0f, 0.0f});
        texCoords.insert(texCoords.end(), {0.0f, 0.0f});
    }
    VertexData points(positions, texCoords);
    // No uniform is set, so the test also relies on a new program leaving positions as they are
    // and showing vertex colours.
    DefaultProgram program;

    target.bind();
    // An alpha of 0.5 marks texels that no point reached, since each drawn one must have alpha 1.
    glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program.name);
    glPointSize(1.0f);
    glDrawArrays(GL_POINTS, 0, count);
    glUseProgram(0);
    target.unbind();

    const auto texels = readTexture(target.texture, count, 1);
    for (int i = 0; i < count; ++i) {
        const auto& expected = distinctColors[i % 6];
        EXPECT_EQ(texels[i * 4 + 0], expected[0]) << "vertex " << i;
        EXPECT_EQ(texels[i * 4 + 1], expected[1]) << "vertex " << i;
        EXPECT_EQ(texels[i * 4 + 2], expected[2]) << "vertex " << i;
        EXPECT_EQ(texels[i * 4 + 3], 1.0f) << "vertex " << i;
    }
}

TEST_F(DefaultProgramTest, ModelToClipMatrixPlacesTheVertices)
{
    RenderTarget target(4, 1);
    // One point at x = 0.75 (texel 3), moved by the matrix to x = -0.75 (texel 0).
    VertexData point({0.75f, 0.0f, 0.0f}, {0.0f, 0.0f});
    DefaultProgram program;
    // Only the diagonal is filled, so it reads the same by rows or by columns.
    const float mirrorX[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    target.bind();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program.name);
    // glUniform calls act on the current program, so this has to follow glUseProgram.
    glUniformMatrix4fv(glGetUniformLocation(program.name, "uModelToClip"), 1, GL_FALSE, mirrorX);
    glDrawArrays(GL_POINTS, 0, 1);
    glUseProgram(0);
    target.unbind();

    const auto texels = readTexture(target.texture, 4, 1);
    // The point is vertex 0 and therefore blue. Texel 3, where it would land without the matrix,
    // must keep the cleared alpha of 0.
    EXPECT_EQ(texels[0 * 4 + 2], 1.0f) << "blue point at texel 0";
    EXPECT_EQ(texels[3 * 4 + 3], 0.0f) << "nothing left at texel 3";
}

// A 2 x 2 source texture drawn over a 2 x 2 target: with the flag set every output texel is the
// source texel, alpha included; without it the vertex colours show.
TEST_F(DefaultProgramTest, TextureFlagReplacesTheColourByTheTexture)
{
    // The values 2 and -1 lie outside 0 to 1 on purpose: they come back unchanged only if neither
    // the shader nor the target clamps.
    const float source[2 * 2 * 4] = {
        0.1f, 0.2f, 0.3f, 0.25f, 0.9f, 0.8f, 0.7f, 0.5f,
        2.0f, -1.0f, 0.5f, 0.75f, 0.0f, 0.0f, 1.0f, 1.0f,
    };
    RenderTarget sourceTarget(2, 2);
    glBindTexture(GL_TEXTURE_2D, sourceTarget.texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_FLOAT, source);

    RenderTarget target(2, 2);
    // Two triangles cover the whole target, with texture coordinate (position + 1) / 2. Each
    // output texel's centre, at 0.25 or 0.75, then falls on the centre of a source texel, so
    // filtering mixes in no neighbours.
    VertexData quad({-1, -1, 0, 1, -1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0},
                    {0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1});
    DefaultProgram program;

    target.bind();
    glUseProgram(program.name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTarget.texture);
    glUniform1i(glGetUniformLocation(program.name, "uTextureSampler"), 0);
    glUniform1i(glGetUniformLocation(program.name, "uTextureFlag"), 1);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glFinish();
    auto texels = readTexture(target.texture, 2, 2);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(texels[i], source[i]) << "component " << i;

    // The same quad is drawn over the first result. It covers every texel, so no clear is needed
    // in between.
    glUniform1i(glGetUniformLocation(program.name, "uTextureFlag"), 0);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glUseProgram(0);
    target.unbind();
    texels = readTexture(target.texture, 2, 2);
    for (int texel = 0; texel < 4; ++texel)
        EXPECT_EQ(texels[texel * 4 + 3], 1.0f) << "vertex colours are opaque, texel " << texel;
    // A texel that still held the source's 0.1 would mean the flag had no effect.
    EXPECT_NE(texels[0], source[0]);
}

TEST_F(DefaultProgramTest, DestroyingDeletesTheProgram)
{
    GLuint name = 0;
    {
        DefaultProgram program;
        name = program.name;
        EXPECT_TRUE(glIsProgram(name));
    }
    // GL only marks a program for deletion while it is current, so this check needs the program
    // not to be in use when it is destroyed.
    EXPECT_FALSE(glIsProgram(name));
}

}  // namespace
