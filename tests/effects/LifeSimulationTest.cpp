#include "show/FullscreenQuad.h"
#include "effects/LifeSimulation.h"
#include "gl/RenderTarget.h"
#include "support/GlTestContext.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const lifeVertex = "src/VS_Life.glsl";
const char* const lifeFragment = "src/FS_Life.glsl";
const char* const shadeVertex = "src/VS_LifeShade.glsl";
const char* const shadeFragment = "src/FS_LifeShade.glsl";

std::string writeShader(const std::string& name, const std::string& source)
{
    const std::string path = testing::TempDir() + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(source.data(), 1, source.size(), file);
    std::fclose(file);
    return path;
}

// A Life pass that keeps only the right half of the target and paints it a fixed colour.
std::string discardingLifeShader()
{
    return writeShader("FS_LifeHalf.glsl", R"(#version 330 core
uniform sampler2D gameTexture;
layout(location = 0) out vec4 colour;
void main()
{
    if (gl_FragCoord.x < 16.0) discard;
    colour = vec4(0.25, 0.5, 0.75, 0.125) + 0.0 * texelFetch(gameTexture, ivec2(0), 0);
}
)");
}

std::string discardingShadeShader()
{
    return writeShader("FS_ShadeNothing.glsl", R"(#version 330 core
uniform sampler2D shadeTexture;
uniform float aspectRatio;
layout(location = 0) out vec4 colour;
void main()
{
    if (aspectRatio > 0.0) discard;
    colour = texelFetch(shadeTexture, ivec2(0), 0);
}
)");
}

std::vector<float> randomTexels(int width, int height, unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> value(-3.0f, 70000.0f);
    std::vector<float> texels(static_cast<size_t>(width) * height * 4);
    for (float& texel : texels)
        texel = value(engine);
    return texels;
}

void upload(const RenderTarget& target, const std::vector<float>& texels)
{
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, target.width, target.height, GL_RGBA, GL_FLOAT, texels.data());
}

}  // namespace

class LifeSimulationTest : public GlTest {
protected:
    void TearDown() override { glBindFramebuffer(GL_FRAMEBUFFER, 0); }
    FullscreenQuad quad;
};

TEST_F(LifeSimulationTest, BuildsBothProgramsAndFindsTheirUniforms)
{
    LifeSimulation life(lifeVertex, lifeFragment, shadeVertex, shadeFragment);
    EXPECT_NE(life.lifeProgram.name, 0u);
    EXPECT_NE(life.shadeProgram.name, 0u);
    EXPECT_GE(life.gameTextureLocation, 0);
    EXPECT_GE(life.shadeTextureLocation, 0);
    EXPECT_GE(life.aspectRatioLocation, 0);

    glBindTexture(GL_TEXTURE_2D, life.stateTexture);
    GLint format = 0, width = 0, height = 0, magFilter = 0, minFilter = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(format, GL_RGBA32F);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(magFilter, GL_NEAREST);
    EXPECT_EQ(minFilter, GL_NEAREST);
}

TEST_F(LifeSimulationTest, AMissingShaderFileStopsConstruction)
{
    const char* paths[4] = {lifeVertex, lifeFragment, shadeVertex, shadeFragment};
    for (int missing = 0; missing < 4; ++missing) {
        SCOPED_TRACE(missing);
        const char* p[4] = {paths[0], paths[1], paths[2], paths[3]};
        p[missing] = "src/no-such-shader.glsl";
        try {
            LifeSimulation life(p[0], p[1], p[2], p[3]);
            ADD_FAILURE() << "constructed without a shader file";
        } catch (const char* error) {
            EXPECT_STREQ(error, "Cannot open shader object file");
        }
    }
}

TEST_F(LifeSimulationTest, StepCopiesExactlyTheTexelsTheTargetHeld)
{
    LifeSimulation life(lifeVertex, lifeFragment, shadeVertex, shadeFragment);
    RenderTarget target(32, 32);
    const auto texels = randomTexels(32, 32, 7);
    upload(target, texels);

    life.step(quad.quadBuffer, target, quad.quadVertexArray);

    const auto state = readTexture(life.stateTexture, 32, 32);
    ASSERT_EQ(state.size(), texels.size());
    EXPECT_EQ(std::memcmp(state.data(), texels.data(), texels.size() * sizeof(float)), 0);
}

TEST_F(LifeSimulationTest, ALargerTargetHasOnlyItsLowerLeft32x32Copied)
{
    LifeSimulation life(lifeVertex, discardingLifeShader(), shadeVertex, shadeFragment);
    RenderTarget target(64, 48);
    const auto texels = randomTexels(64, 48, 11);
    upload(target, texels);

    life.step(quad.quadBuffer, target, quad.quadVertexArray);

    const auto state = readTexture(life.stateTexture, 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(state[(y * 32 + x) * 4 + c], texels[(y * 64 + x) * 4 + c]) << x << "," << y;

    // The pass itself covers the whole 64 x 48 viewport.
    const auto written = readPixels(0, 0, 64, 48);
    EXPECT_EQ(written[(47 * 64 + 63) * 4 + 0], 0.25f);
    EXPECT_EQ(written[(47 * 64 + 63) * 4 + 3], 0.125f);
}

TEST_F(LifeSimulationTest, TexelsTheLifePassDiscardsComeOutOpaqueWhite)
{
    LifeSimulation life(lifeVertex, discardingLifeShader(), shadeVertex, shadeFragment);
    RenderTarget target(32, 32);
    upload(target, randomTexels(32, 32, 3));

    life.step(quad.quadBuffer, target, quad.quadVertexArray);

    const auto written = readTexture(target.texture, 32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float* texel = &written[(y * 32 + x) * 4];
            const float expected[4] = {x < 16 ? 1.0f : 0.25f, x < 16 ? 1.0f : 0.5f, x < 16 ? 1.0f : 0.75f,
                                       x < 16 ? 1.0f : 0.125f};
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(texel[c], expected[c]) << x << "," << y << " channel " << c;
        }
    }
}

TEST_F(LifeSimulationTest, StepLeavesItsBindingsAndABlackClearColour)
{
    LifeSimulation life(lifeVertex, lifeFragment, shadeVertex, shadeFragment);
    RenderTarget target(32, 32);
    glActiveTexture(GL_TEXTURE2);
    glBindVertexArray(0);
    glClearColor(0.3f, 0.6f, 0.9f, 0.5f);

    life.step(quad.quadBuffer, target, quad.quadVertexArray);

    EXPECT_EQ(integerState(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(target.framebuffer));
    EXPECT_EQ(integerState(GL_CURRENT_PROGRAM), static_cast<GLint>(life.lifeProgram.name));
    EXPECT_EQ(integerState(GL_VERTEX_ARRAY_BINDING), static_cast<GLint>(quad.quadVertexArray));
    EXPECT_EQ(integerState(GL_ARRAY_BUFFER_BINDING), static_cast<GLint>(quad.quadBuffer));
    EXPECT_EQ(integerState(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), static_cast<GLint>(life.stateTexture));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 32);
    GLfloat clearColour[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    EXPECT_EQ(clearColour[0], 0.0f);
    EXPECT_EQ(clearColour[1], 0.0f);
    EXPECT_EQ(clearColour[2], 0.0f);
    EXPECT_EQ(clearColour[3], 1.0f);
    GLint sampler = -1;
    glGetUniformiv(life.lifeProgram.name, life.gameTextureLocation, &sampler);
    EXPECT_EQ(sampler, 0);
}

TEST_F(LifeSimulationTest, DrawClearsTheWindowToBlackAndSetsItsUniforms)
{
    LifeSimulation life(lifeVertex, lifeFragment, shadeVertex, discardingShadeShader());
    RenderTarget target(32, 32);
    life.step(quad.quadBuffer, target, quad.quadVertexArray);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glViewport(0, 0, 16, 16);

    life.draw(quad.quadBuffer, target, 16.0f / 9.0f);

    EXPECT_EQ(integerState(GL_FRAMEBUFFER_BINDING), 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1280);
    EXPECT_EQ(viewport[3], 720);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{640, 360}, std::pair{1279, 719}}) {
        const auto pixel = readPixel(x, y);
        EXPECT_EQ(pixel[0], 0.0f) << x << "," << y;
        EXPECT_EQ(pixel[1], 0.0f) << x << "," << y;
        EXPECT_EQ(pixel[2], 0.0f) << x << "," << y;
    }
    EXPECT_EQ(integerState(GL_CURRENT_PROGRAM), static_cast<GLint>(life.shadeProgram.name));
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), static_cast<GLint>(target.texture));
    GLfloat aspect = 0.0f;
    glGetUniformfv(life.shadeProgram.name, life.aspectRatioLocation, &aspect);
    EXPECT_EQ(aspect, 16.0f / 9.0f);
}
