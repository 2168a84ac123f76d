#pragma once

#include <Eigen/Core>
#include "gl/GlApi.h"

#include <array>
#include <vector>

// A triangle mesh with per-vertex positions, normals and texture coordinates, each in its own
// tightly packed buffer (attributes 0, 1 and 2), and the vertex array that feeds them.
class TorusMesh {
public:
    TorusMesh();
    ~TorusMesh();
    TorusMesh(const TorusMesh&) = delete;
    TorusMesh& operator=(const TorusMesh&) = delete;
    // Hands the GL names over and leaves 0 behind.
    TorusMesh(TorusMesh&& other) noexcept;
    TorusMesh& operator=(TorusMesh&&) = delete;

    // (Re)builds the buffers and attribute state from the arrays. Normals and texture
    // coordinates are used only when their count matches the positions'.
    void upload();

    std::vector<Eigen::Vector3f> positions;
    std::vector<Eigen::Vector3f> normals;
    std::vector<std::array<float, 2>> texCoords;
    GLuint positionBuffer = 0;
    GLuint normalBuffer = 0;
    GLuint texCoordBuffer = 0;
    GLuint vertexArray = 0;
    GLint vertexCount = 0;
    GLenum primitive = GL_TRIANGLES;
};

// A flat-shaded torus of 14 rings by 6 sides around the y axis, every quad carrying the whole
// texture square; uploaded and ready to draw.
TorusMesh makeTorus(float majorRadius, float minorRadius);
