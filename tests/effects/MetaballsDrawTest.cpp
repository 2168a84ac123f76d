#include "show/FullscreenQuad.h"
#include "effects/Metaballs.h"
#include "gl/RenderTarget.h"
#include "support/GlTestContext.h"
#include "FrameCode.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr float wideAspect = 16.0f / 9.0f;

std::string writeShader(const std::string& name, const std::string& text)
{
    const auto path = std::filesystem::temp_directory_path() / ("metaballs-test-" + name);
    std::ofstream(path) << text;
    return path.string();
}

// A fragment stage that writes what reached each uniform into a 40 x 3 picture: row 0 holds
// ballPos, row 1 cameraPosition then cameraOrientation column by column, row 2 aspectRatio.
const char* probeFragment = R"(#version 330 core
uniform float aspectRatio;
uniform float ballPos[40];
uniform vec3 cameraPosition;
uniform mat3 cameraOrientation;
out vec4 fragColor;
void main()
{
    int x = int(gl_FragCoord.x);
    int y = int(gl_FragCoord.y);
    float value = 0.0;
    if (y == 0)
        value = ballPos[x];
    else if (y == 1 && x < 3)
        value = cameraPosition[x];
    else if (y == 1 && x < 12)
        value = cameraOrientation[(x - 3) / 3][(x - 3) % 3];
    else if (y == 2)
        value = aspectRatio;
    fragColor = vec4(value, 0.0, 0.0, 1.0);
}
)";

const char* plainVertex = R"(#version 330 core
layout(location = 0) in vec3 corner;
void main() { gl_Position = vec4(corner, 1.0); }
)";

class MetaballsDrawTest : public GlTest {
protected:
    std::vector<float> drawProbe(Metaballs& balls, float time, float aspect)
    {
        RenderTarget target(40, 3);
        target.bind();
        balls.draw(time, aspect, quad.quadBuffer);
        const auto texels = readTexture(target.texture, 40, 3);
        target.unbind();
        std::vector<float> red;
        for (size_t i = 0; i < texels.size(); i += 4)
            red.push_back(texels[i]);
        return red;
    }

    FullscreenQuad quad;
};

TEST_F(MetaballsDrawTest, ConstructionTakes160OutputsAndSetsTheFixedCamera)
{
    std::mt19937 engine(53236);
    Metaballs balls(engine, "src/VS_Metaballs.glsl", "src/FS_Metaballs.glsl");
    std::mt19937 reference(53236);
    reference.discard(160);
    EXPECT_EQ(engine(), reference());

    EXPECT_NE(balls.program.name, 0u);
    for (GLint location : {balls.aspectRatioLocation, balls.ballPosLocation, balls.cameraPositionLocation,
                           balls.cameraOrientationLocation})
        EXPECT_NE(location, -1);

    const float expectedOrientation[9] = {-0.6963106f, -0.1740777f, -0.6963106f,  // forward
                                          0.7071068f,  0.0f,        -0.7071068f,  // right
                                          -0.1230915f, 0.9847320f,  -0.1230915f}; // up
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(balls.cameraOrientation.data()[i], expectedOrientation[i], 1e-6f) << "element " << i;
    EXPECT_EQ(balls.cameraPosition, Eigen::Vector3f(2.0f, 0.5f, 2.0f));
}

TEST_F(MetaballsDrawTest, UploadsBallsCameraAndAspectAsTheShaderSeesThem)
{
    std::mt19937 engine(53236);
    Metaballs balls(engine, writeShader("probe.vs", plainVertex), writeShader("probe.fs", probeFragment));

    const auto wide = drawProbe(balls, 10.0f, wideAspect);
    const std::array<float, 40> wideBalls = balls.ballPos;
    const auto square = drawProbe(balls, 10.0f, 1.0f);

    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(wide[i], balls.waves[i].valueAt(10.0f)) << "ballPos[" << i << "]";
        EXPECT_EQ(square[i], wide[i]) << "ballPos[" << i << "] differs between the two renders";
    }
    EXPECT_NEAR(wide[0], -1.1492257f, 2e-6f);
    EXPECT_EQ(balls.ballPos, wideBalls);

    // Column 0 of the matrix in the shader is the forward direction: no transposition.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(wide[40 + i], balls.cameraPosition[i]);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(wide[43 + i], balls.cameraOrientation.data()[i]) << "orientation element " << i;
    EXPECT_NEAR(wide[43], -0.6963106f, 1e-6f);

    EXPECT_EQ(wide[80], wideAspect);
    EXPECT_EQ(square[80], 1.0f);
}

TEST_F(MetaballsDrawTest, LeavesItsProgramAndTheQuadBufferBoundAndNoTexture)
{
    std::mt19937 engine(53236);
    Metaballs balls(engine, "src/VS_Metaballs.glsl", "src/FS_Metaballs.glsl");
    RenderTarget target(32, 32);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    target.bind();
    balls.draw(3.0f, 1.0f, quad.quadBuffer);

    GLint program = 0, arrayBuffer = 0, texture = -1, framebuffer = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(static_cast<GLuint>(program), balls.program.name);
    EXPECT_EQ(static_cast<GLuint>(arrayBuffer), quad.quadBuffer);
    EXPECT_EQ(texture, 0);
    EXPECT_EQ(static_cast<GLuint>(framebuffer), target.framebuffer);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    target.unbind();
}

float brightness(const float* rgba)
{
    return 0.2126f * rgba[0] + 0.7152f * rgba[1] + 0.0722f * rgba[2];
}

// The 32 x 32 render seeds the Life grid, so balls must stand out from the background there,
// and every texel must be an opaque, finite colour.
TEST_F(MetaballsDrawTest, SmallRenderShowsBrightBallsOnADarkOpaqueBackground)
{
    std::mt19937 engine(53236);
    Metaballs balls(engine, "src/VS_Metaballs.glsl", "src/FS_Metaballs.glsl");
    RenderTarget target(32, 32);
    for (float time : {0.0f, 10.0f, 19.975f}) {
        target.bind();
        balls.draw(time, 1.0f, quad.quadBuffer);
        const auto texels = readTexture(target.texture, 32, 32);
        int bright = 0;
        float darkest = 1.0f;
        for (size_t i = 0; i < texels.size(); i += 4) {
            ASSERT_TRUE(std::isfinite(texels[i]) && std::isfinite(texels[i + 1]) && std::isfinite(texels[i + 2]));
            EXPECT_EQ(texels[i + 3], 1.0f);
            const float value = brightness(&texels[i]);
            bright += value > 0.3f;
            darkest = std::min(darkest, value);
        }
        SCOPED_TRACE(testing::Message() << "time " << time);
        EXPECT_GT(bright, 32 * 32 / 20);
        EXPECT_LT(bright, 32 * 32 * 4 / 5);
        EXPECT_LT(darkest, 0.15f);
        EXPECT_LT(brightness(&texels[0]), 0.15f);  // a corner shows the background
    }
    target.unbind();
}

// Into the wide target only the block of 40-pixel cells the balls and their glow can reach is
// drawn, every texel of it with the block and the clock coded in its alpha (FrameCode.h); the
// rest keeps what the target held. The block takes in the centre cell, and its corners are rays
// that miss, which leave the sky to the pixelizer: -1 - a glow too faint to see. The clock is
// the one the balls were drawn at, read back from them, on both sides of its hardest point
// (clock 10.19, where the slowest wave turns).
TEST_F(MetaballsDrawTest, FullSizeRenderFillsTheBlockItCodesInItsAlpha)
{
    std::mt19937 engine(53236);
    Metaballs balls(engine, "src/VS_Metaballs.glsl", "src/FS_Metaballs.glsl");
    RenderTarget target(1280, 720);
    for (float time : {0.0f, 4.2f, 10.0f, 10.19f, 10.4f, 15.1f, 19.975f}) {
        SCOPED_TRACE(testing::Message() << "time " << time);
        target.bind();
        glClearColor(1.0f, 0.0f, 1.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        balls.draw(time, wideAspect, quad.quadBuffer);
        const auto texels = readTexture(target.texture, 1280, 720);
        const auto at = [&](int x, int y) { return &texels[(static_cast<size_t>(y) * 1280 + x) * 4]; };
        const float code = at(640, 360)[3];
        ASSERT_GE(code, 2.0f);
        const FrameCode decoded = decodedFrame(code);
        EXPECT_NEAR(decoded.clock, time, 0.6f / 800.0f);
        const int block[4] = {decoded.block.x0, decoded.block.y0, decoded.block.x1, decoded.block.y1};
        ASSERT_TRUE(block[0] <= 16 && block[2] > 16 && block[1] <= 9 && block[3] > 9);
        ASSERT_TRUE(block[2] <= 32 && block[3] <= 18);
        int wrong = 0;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                const bool inside = x >= block[0] * 40 && x < block[2] * 40 && y >= block[1] * 40 && y < block[3] * 40;
                const float* texel = at(x, y);
                wrong += inside ? texel[3] != code : (texel[0] != 1.0f || texel[1] != 0.0f || texel[2] != 1.0f || texel[3] != 0.0f);
            }
        EXPECT_EQ(wrong, 0);
        for (const float* corner : {at(block[0] * 40, block[1] * 40), at(block[2] * 40 - 1, block[3] * 40 - 1)})
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(corner[channel], -1.0f, 1.0f / 255.0f);
    }
    target.unbind();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

namespace {

// The balls swing over -1.5 .. 1.5 on every axis; drawn as the scene sees them, none reaches
// the frame's edge at any time: along the wide picture's border every texel is either left
// undrawn (outside the block) or a ray that missed (-1 - its glow).
TEST_F(MetaballsDrawTest, TheBallsStayInsideTheFrame)
{
    std::mt19937 engine(53236);
    Metaballs balls(engine, "src/VS_Metaballs.glsl", "src/FS_Metaballs.glsl");
    RenderTarget target(1280, 720);
    // The border's four strips: the bottom and top rows, the left and right columns.
    const struct {
        int x, y, width, height;
    } strips[] = {{0, 0, 1280, 1}, {0, 719, 1280, 1}, {0, 0, 1, 720}, {1279, 0, 1, 720}};
    for (int step = 0; step < 80; ++step) {
        const float time = 0.25f * static_cast<float>(step);
        target.bind();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        balls.draw(time, wideAspect, quad.quadBuffer);
        int ballTexels = 0;
        for (const auto& strip : strips) {
            const auto texels = readPixels(strip.x, strip.y, strip.width, strip.height);
            for (std::size_t i = 0; i < texels.size(); i += 4)
                ballTexels += texels[i + 3] != 0.0f && texels[i] > -0.5f;
        }
        EXPECT_EQ(ballTexels, 0) << "time " << time;
    }
    target.unbind();
}

}  // namespace
