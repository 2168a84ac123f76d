/*
 * Tests the torus scene in two parts. The camera tests call static functions of time alone and
 * need no GL context; they compare the eye, the up vector and the matrix with the formulas written
 * out again here. The drawing tests give the scene a life target as its texture, draw to the
 * window, and check the pixels, the GL state left behind and the uniforms kept in the program.
 * Times are absolute, and the scene's own motion counts from 40.
 */
#include "effects/TorusScene.h"
#include "gl/RenderTarget.h"
#include "support/GlTestContext.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Gives every texel the same opaque colour, so the torus shows it whatever its texture coordinates
// are. The texture stays bound on the unit that was active.
void fillTarget(const RenderTarget& target, float r, float g, float b)
{
    std::vector<float> texels(static_cast<size_t>(target.width) * target.height * 4);
    for (size_t i = 0; i < texels.size(); i += 4) {
        texels[i] = r;
        texels[i + 1] = g;
        texels[i + 2] = b;
        texels[i + 3] = 1.0f;
    }
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, target.width, target.height, GL_RGBA, GL_FLOAT, texels.data());
}

}  // namespace

TEST(TorusCameraTest, AtTheStartOfTheSceneTheCameraIsUprightOnTheOrbitCircle)
{
    const TorusScene::Camera camera = TorusScene::cameraAt(40.0f);
    EXPECT_EQ(camera.up, Eigen::Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(camera.target, Eigen::Vector3f::Zero());
    // The orbit angle is the absolute time in radians, not the time since 40, so the eye starts
    // near (7.45, 0, -6.67). Height and roll do count from 40 and begin at exactly zero.
    EXPECT_NEAR(camera.eye.x(), 10.0 * std::sin(40.0), 1e-5);
    EXPECT_EQ(camera.eye.y(), 0.0f);
    EXPECT_NEAR(camera.eye.z(), 10.0 * std::cos(40.0), 1e-5);
    EXPECT_NEAR(camera.eye.norm(), 10.0f, 1e-5f);
}

TEST(TorusCameraTest, TheEyeIsPushedOutBySixUnitsWhenTheZoomPeaks)
{
    const float time = 40.0f + static_cast<float>(10.0 * std::numbers::pi / 3.0);
    // Taken back from the rounded float and not from 10 pi / 3: floats near 50 are about 4e-6
    // apart, enough to break the 1e-6 tolerances below.
    const float u = time - 40.0f;
    const TorusScene::Camera camera = TorusScene::cameraAt(time);
    const Eigen::Vector3f orbit(10.0f * std::sin(time), 4.0f * std::sin(0.6f * u), 10.0f * std::cos(time));
    // Here 0.6 * u is 2 pi, so the height is back to zero, the orbit is 10 units long and the eye
    // stands at 16. The push runs along the eye's own direction, as the next check shows.
    EXPECT_NEAR(camera.eye.norm(), orbit.norm() + 6.0f, 1e-3f);
    EXPECT_NEAR(camera.eye.normalized().dot(orbit.normalized()), 1.0f, 1e-5f);
    // The camera rolls as it orbits: 0.8 * u is 8 pi / 3, or 480 degrees, which gives an up vector
    // near (0.87, -0.5).
    EXPECT_NEAR(camera.up.x(), std::sin(0.8f * u), 1e-6f);
    EXPECT_NEAR(camera.up.y(), std::cos(0.8f * u), 1e-6f);
}

TEST(TorusCameraTest, ModelToClipPutsTheOriginStraightAheadOfTheEye)
{
    for (float time : {40.0f, 45.5f, 52.25f, 59.975f}) {
        SCOPED_TRACE(time);
        const Eigen::Vector4f origin = TorusScene::modelToClipAt(time) * Eigen::Vector4f(0, 0, 0, 1);
        const float distance = TorusScene::cameraAt(time).eye.norm();
        EXPECT_NEAR(origin.x() / origin.w(), 0.0f, 1e-5f);
        EXPECT_NEAR(origin.y() / origin.w(), 0.0f, 1e-5f);
        // A perspective matrix puts the depth in front of the eye into w. The camera looks at the
        // origin, so for that point the depth is the full distance.
        EXPECT_NEAR(origin.w(), distance, 1e-4f);
    }
}

class TorusSceneTest : public GlTest {};

TEST_F(TorusSceneTest, DrawsTheTorusInTheLifeColourOverTheClearColour)
{
    TorusScene scene;
    RenderTarget lifeTarget(32, 32);
    fillTarget(lifeTarget, 0.2f, 0.8f, 0.4f);
    // When the zoom peaks the eye is 16 units out, level with the torus, which then fills the
    // middle of the picture but not its corners.
    scene.draw(lifeTarget, 40.0f + static_cast<float>(10.0 * std::numbers::pi / 3.0));

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const auto middle = readPixel(640, 360);
    EXPECT_NEAR(middle[0], 0.2f, 1.0f / 255);
    EXPECT_NEAR(middle[1], 0.8f, 1.0f / 255);
    EXPECT_NEAR(middle[2], 0.4f, 1.0f / 255);
    const auto corner = readPixel(2, 2);
    EXPECT_NEAR(corner[0], 0.15f, 1.0f / 255);
    EXPECT_NEAR(corner[1], 0.1f, 1.0f / 255);
    EXPECT_NEAR(corner[2], 0.1f, 1.0f / 255);

    int torusPixels = 0;
    const auto pixels = readPixels(0, 0, 1280, 720);
    // Green tells the two apart: 0.8 on the torus and 0.1 in the clear colour. The tolerance of
    // 0.01 is about two and a half 8-bit steps.
    for (size_t i = 0; i < pixels.size(); i += 4)
        torusPixels += std::abs(pixels[i + 1] - 0.8f) < 0.01f;
    // The torus must cover more than 92160 pixels, a tenth of the window, but not all of it.
    EXPECT_GT(torusPixels, 1280 * 720 / 10);
    EXPECT_LT(torusPixels, 1280 * 720);
}

TEST_F(TorusSceneTest, RestoresTheBindingsItFoundAndLeavesDepthTestAndCullingOn)
{
    TorusScene scene;
    RenderTarget lifeTarget(32, 32);
    RenderTarget callerTarget(8, 8);
    fillTarget(lifeTarget, 1.0f, 1.0f, 1.0f);

    GLuint callerTexture = 0;
    glGenTextures(1, &callerTexture);
    // Unit 1 is the one the scene's sampler reads, so the caller's texture there is bound to be
    // displaced during the draw and has to be put back. Unit 3 is active so that a return to 0 or
    // 1 would be noticed.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, callerTexture);
    glActiveTexture(GL_TEXTURE3);
    // Both start switched off, so finding them on afterwards can only be the work of draw.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, callerTarget.framebuffer);
    glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);

    scene.draw(lifeTarget, 47.3f);

    EXPECT_EQ(integerState(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(callerTarget.framebuffer));
    EXPECT_EQ(integerState(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    // The texture binding is reported per unit, so unit 1 has to be selected first. The check of
    // the active unit must therefore come before this line.
    glActiveTexture(GL_TEXTURE1);
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), static_cast<GLint>(callerTexture));
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(integerState(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(integerState(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));

    GLint textureFlag = -1;
    glGetUniformiv(scene.program.name, glGetUniformLocation(scene.program.name, "uTextureFlag"), &textureFlag);
    // The flag is back at 0 after the draw, so the texture is not left switched on in the program.
    EXPECT_EQ(textureFlag, 0);
    GLint sampler = -1;
    glGetUniformiv(scene.program.name, glGetUniformLocation(scene.program.name, "uTextureSampler"), &sampler);
    EXPECT_EQ(sampler, 1);

    GLfloat clearColour[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    // The clear colour and the viewport are not restored: a caller that needs its own must set
    // them again after draw.
    EXPECT_FLOAT_EQ(clearColour[0], 0.15f);
    EXPECT_FLOAT_EQ(clearColour[1], 0.1f);
    EXPECT_FLOAT_EQ(clearColour[2], 0.1f);
    EXPECT_FLOAT_EQ(clearColour[3], 1.0f);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1280);
    EXPECT_EQ(viewport[3], 720);

    // The caller's target was left alone: the torus went to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, callerTarget.framebuffer);
    const auto untouched = readPixel(4, 4);
    EXPECT_EQ(untouched[0], 0.5f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glDeleteTextures(1, &callerTexture);
    // draw leaves both on, so they are switched off here to keep them from affecting whatever this
    // context draws next.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

TEST_F(TorusSceneTest, TheModelToClipUploadIsTheCameraOfTheGivenTime)
{
    TorusScene scene;
    RenderTarget lifeTarget(32, 32);
    scene.draw(lifeTarget, 51.0f);
    Eigen::Matrix4f uploaded;
    // Uniform values stay with the program, so they can be read after the draw although the
    // program is no longer current. Eigen stores matrices by column by default, as GL does, so no
    // transpose is needed.
    glGetUniformfv(scene.program.name, glGetUniformLocation(scene.program.name, "uModelToClip"), uploaded.data());
    EXPECT_EQ(uploaded, TorusScene::modelToClipAt(51.0f));
    Eigen::Matrix3f normalToWorld;
    glGetUniformfv(scene.program.name, glGetUniformLocation(scene.program.name, "uNormalToWorld"), normalToWorld.data());
    EXPECT_EQ(normalToWorld, Eigen::Matrix3f::Identity());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}
