#pragma once

#include "effects/TorusMesh.h"
#include "gl/DefaultProgram.h"
#include "gl/RenderTarget.h"

#include <Eigen/Core>

// The flat torus carrying the Life grid on every face, under a camera that orbits, bobs,
// zooms and rolls with the scene clock.
class TorusScene {
public:
    TorusScene();

    struct Camera {
        Eigen::Vector3f eye;
        Eigen::Vector3f target;
        Eigen::Vector3f up;
    };
    static Camera cameraAt(float time);
    static Eigen::Matrix4f modelToClipAt(float time);

    // Draws into the window and restores the framebuffer binding, the active texture unit and
    // its texture, uTextureFlag and the program it found. Leaves depth test and face culling on.
    void draw(const RenderTarget& lifeTarget, float time);

    DefaultProgram program;
    TorusMesh mesh;
};
