/*
 * Generates a torus as unindexed triangles on the CPU and sends it to OpenGL. makeTorus first
 * places a grid of points, then expands each grid cell into two triangles in the mesh's arrays,
 * and upload copies those arrays into buffers recorded by the vertex array. The mesh owns its GL
 * names from construction to destruction, so a current GL context is needed at both ends.
 */
#include "effects/TorusMesh.h"

#include <Eigen/Geometry>

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr int ringCount = 14;
constexpr int sideCount = 6;

// Expects the target vertex array to be bound, since the pointer and the enable flag are recorded
// there. The pointer call captures whichever buffer is bound to GL_ARRAY_BUFFER, so the bind must
// come first; filling the buffer afterwards is fine because the vertex array refers to the buffer
// by name. The stride is 12 bytes for three components and 8 for two.
void enableAttribute(GLuint index, GLuint buffer, GLint components, const void* data, GLsizeiptr bytes)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, components * static_cast<GLsizei>(sizeof(float)),
                          nullptr);
    glEnableVertexAttribArray(index);
    glBufferData(GL_ARRAY_BUFFER, bytes, data, GL_STATIC_DRAW);
}

float roundedCos(double angle) { return static_cast<float>(std::cos(angle)); }
float roundedSin(double angle) { return static_cast<float>(std::sin(angle)); }

// Ring angles are offset by 0.89 of a ring step so that no face looks straight down an axis.
float ringAngle(int ring)
{
    // With 14 rings the step is about 0.449 radians, so ring 0 lies at 1.571 + 0.89 * 0.449, about
    // 1.970.
    const float step = static_cast<float>(2.0 * std::numbers::pi / ringCount);
    const float start = static_cast<float>(std::numbers::pi / 2.0);
    const float angle = static_cast<float>(ring) * step + start;
    return static_cast<float>(static_cast<double>(angle) + 0.89 * static_cast<double>(step));
}

// Sides start at the top of the tube and are 60 degrees apart: 90, 150, 210 and so on.
float sideAngle(int side)
{
    const float step = static_cast<float>(2.0 * std::numbers::pi / sideCount);
    const float start = static_cast<float>(std::numbers::pi / 2.0);
    return static_cast<float>(side) * step + start;
}

}  // namespace

TorusMesh::TorusMesh()
{
    glGenBuffers(1, &positionBuffer);
    glGenBuffers(1, &normalBuffer);
    glGenBuffers(1, &texCoordBuffer);
    glGenVertexArrays(1, &vertexArray);
}

TorusMesh::~TorusMesh()
{
    // A moved-from mesh holds zeros here and has nothing to delete.
    if (vertexArray != 0)
        glDeleteVertexArrays(1, &vertexArray);
    if (texCoordBuffer != 0)
        glDeleteBuffers(1, &texCoordBuffer);
    if (normalBuffer != 0)
        glDeleteBuffers(1, &normalBuffer);
    if (positionBuffer != 0)
        glDeleteBuffers(1, &positionBuffer);
}

TorusMesh::TorusMesh(TorusMesh&& other) noexcept
    : positions(std::move(other.positions)),
      normals(std::move(other.normals)),
      texCoords(std::move(other.texCoords)),
      positionBuffer(std::exchange(other.positionBuffer, 0)),
      normalBuffer(std::exchange(other.normalBuffer, 0)),
      texCoordBuffer(std::exchange(other.texCoordBuffer, 0)),
      vertexArray(std::exchange(other.vertexArray, 0)),
      vertexCount(std::exchange(other.vertexCount, 0)),
      primitive(other.primitive)
{
}

void TorusMesh::upload()
{
    glBindVertexArray(vertexArray);
    // All three attributes are switched off first, so that on a repeated upload an array that is
    // now missing or of another length does not stay enabled with its old data.
    for (GLuint index = 0; index < 3; ++index)
        glDisableVertexAttribArray(index);

    const size_t count = positions.size();
    if (count != 0) {
        enableAttribute(0, positionBuffer, 3, positions.data(), static_cast<GLsizeiptr>(12 * count));
        if (normals.size() == count)
            enableAttribute(1, normalBuffer, 3, normals.data(), static_cast<GLsizeiptr>(12 * count));
        if (texCoords.size() == count)
            enableAttribute(2, texCoordBuffer, 2, texCoords.data(), static_cast<GLsizeiptr>(8 * count));
    }

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    // An empty mesh gets a count of 0, which makes a draw call with it draw nothing.
    vertexCount = static_cast<GLint>(count);
}

TorusMesh makeTorus(float majorRadius, float minorRadius)
{
    TorusMesh mesh;

    // The grid is stored ring by ring: point (ring, side) is at 6 * ring + side, so ring 2, side 3
    // is element 15 of 84.
    std::vector<Eigen::Vector3f> grid(ringCount * sideCount);
    const Eigen::Vector3f up(0.0f, 1.0f, 0.0f);
    for (int ring = 0; ring < ringCount; ++ring) {
        const double theta = ringAngle(ring);
        const Eigen::Vector3f direction(roundedCos(theta), 0.0f, roundedSin(theta));
        const Eigen::Vector3f centre = majorRadius * direction;
        for (int side = 0; side < sideCount; ++side) {
            const double phi = sideAngle(side);
            // A unit vector in the upright plane through the y axis and the ring's centre. At 90
            // degrees it points straight up, at 0 degrees away from the axis.
            const Eigen::Vector3f offset = roundedCos(phi) * direction + roundedSin(phi) * up;
            grid[sideCount * ring + side] = centre + minorRadius * offset;
        }
    }

    static constexpr std::array<std::array<float, 2>, 6> quadTexCoords{
        {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}}};
    // 14 * 6 quads of 6 vertices make 504.
    const size_t vertexTotal = static_cast<size_t>(ringCount) * sideCount * 6;
    mesh.positions.reserve(vertexTotal);
    mesh.normals.reserve(vertexTotal);
    mesh.texCoords.reserve(vertexTotal);
    for (int ring = 0; ring < ringCount; ++ring) {
        // The remainder closes the surface: ring 13 joins ring 0, and below, side 5 joins side 0.
        const int nextRing = (ring + 1) % ringCount;
        for (int side = 0; side < sideCount; ++side) {
            const int nextSide = (side + 1) % sideCount;
            const Eigen::Vector3f& a = grid[sideCount * ring + side];
            const Eigen::Vector3f& b = grid[sideCount * ring + nextSide];
            const Eigen::Vector3f& c = grid[sideCount * nextRing + nextSide];
            const Eigen::Vector3f& d = grid[sideCount * nextRing + side];
            // Points out of the tube, and the corners run counter-clockwise seen from outside,
            // which keeps the outer faces under OpenGL's default culling. Swapping b and d would
            // turn the torus inside out. The length is not 1; the built-in vertex shader
            // normalizes it.
            const Eigen::Vector3f faceNormal = (b - a).cross(c - a);
            // Both triangles share the diagonal from a to c. quadTexCoords follows this same
            // corner order, so the two must change together.
            for (const Eigen::Vector3f& corner : {a, b, c, a, c, d})
                mesh.positions.push_back(corner);
            mesh.texCoords.insert(mesh.texCoords.end(), quadTexCoords.begin(), quadTexCoords.end());
            mesh.normals.insert(mesh.normals.end(), 6, faceNormal);
        }
    }

    mesh.upload();
    mesh.primitive = GL_TRIANGLES;
    return mesh;
}
