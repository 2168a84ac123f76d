/*
 * Draws the torus with the built-in program, textured with the picture in the given render target.
 * The camera depends on the time alone: cameraAt turns it into an eye, a target and an up vector,
 * and modelToClipAt turns those into the one matrix that draw hands to the shader. Nothing is
 * carried from one frame to the next, so any moment can be drawn in any order.
 */
#include "effects/TorusScene.h"

#include "show/ShowNumbers.h"
#include "gl/ScreenFramebuffer.h"
#include "math/CameraMath.h"

#include "gl/GlApi.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float majorRadius = 6.0f;
constexpr float minorRadius = 3.0f;
constexpr int lifeTextureUnit = 1;

float length(const Eigen::Vector3f& v)
{
    return static_cast<float>(std::sqrt(static_cast<double>(v.x() * v.x() + (v.y() * v.y() + v.z() * v.z()))));
}

}  // namespace

TorusScene::TorusScene() : program(), mesh(makeTorus(majorRadius, minorRadius)) {}

// At time 40, u and k are both 0: up is (0, 1, 0) and the eye is on the orbit itself, 10 units
// from the origin at height 0.
TorusScene::Camera TorusScene::cameraAt(float time)
{
    const double u = time - 40.0f;
    const double halfPi = std::numbers::pi / 2.0;
    const Eigen::Vector3f up(static_cast<float>(std::sin(0.8 * u)), static_cast<float>(std::cos(0.8 * u)), 0.0f);
    const Eigen::Vector3f orbit(10.0f * static_cast<float>(std::sin(static_cast<double>(time))),
                                static_cast<float>(4.0 * std::sin(0.6 * u)),
                                10.0f * static_cast<float>(std::cos(static_cast<double>(time))));
    // k runs from 0 to 2 and pushes the eye out from the orbit point by up to 6 units.
    const float k = static_cast<float>(1.0 + std::sin(0.3 * u - halfPi));
    // The orbit point is at least 10 units from the origin, so the division is never by zero. The
    // eye thus stays beyond the torus's outer radius of 6 + 3 = 9, and at most about 16.8 units
    // out, which keeps the whole torus between the clip planes at 0.1 and 50.
    const Eigen::Vector3f eye = orbit + (3.0f * k) * orbit / length(orbit);
    return {eye, Eigen::Vector3f::Zero(), up};
}

Eigen::Matrix4f TorusScene::modelToClipAt(float time)
{
    const Camera camera = cameraAt(time);
    const Eigen::Matrix4f view = lookAtMatrix(camera.eye, camera.target, camera.up);
    const Eigen::Matrix4f projection = perspectiveMatrix(static_cast<float>(std::numbers::pi / 2.0), 0.1f, 50.0f);
    // There is no model matrix: the torus stays at the origin and only the camera moves.
    return projection * view;
}

void TorusScene::draw(const RenderTarget& lifeTarget, float time)
{
    GLint savedFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glClearColor(0.15f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The viewport and the clear colour stay as set here after the draw.
    glViewport(0, 0, frameWidth, frameHeight);

    const Eigen::Matrix4f modelToClip = modelToClipAt(time);
    const Eigen::Matrix3f normalToWorld = Eigen::Matrix3f::Identity();

    // The built-in program's locations are looked up on every draw.
    const GLint modelToClipLocation = glGetUniformLocation(program.name, "uModelToClip");
    const GLint normalToWorldLocation = glGetUniformLocation(program.name, "uNormalToWorld");
    const GLint textureFlagLocation = glGetUniformLocation(program.name, "uTextureFlag");
    const GLint textureSamplerLocation = glGetUniformLocation(program.name, "uTextureSampler");

    glUseProgram(program.name);
    // Eigen stores matrices by column by default, as OpenGL expects, so no transpose is asked for.
    glUniformMatrix4fv(modelToClipLocation, 1, GL_FALSE, modelToClip.data());
    glUniformMatrix3fv(normalToWorldLocation, 1, GL_FALSE, normalToWorld.data());
    glUniform1i(textureSamplerLocation, lifeTextureUnit);
    glUniform1i(textureFlagLocation, 1);

    GLint savedActiveUnit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &savedActiveUnit);
    // The unit must be switched before the binding is read, because GL_TEXTURE_BINDING_2D reports
    // the active unit's texture.
    glActiveTexture(GL_TEXTURE0 + lifeTextureUnit);
    GLint savedTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    glBindTexture(GL_TEXTURE_2D, lifeTarget.texture);

    glBindVertexArray(mesh.vertexArray);
    glDrawArrays(mesh.primitive, 0, mesh.vertexCount);
    glBindVertexArray(0);

    // Runs while the life unit is still active; after the next line it would change another unit's
    // binding.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
    glActiveTexture(static_cast<GLenum>(savedActiveUnit));
    // glUniform1i acts on the program in use, so the flag is cleared before the program is
    // dropped.
    glUniform1i(textureFlagLocation, 0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFramebuffer));
}
