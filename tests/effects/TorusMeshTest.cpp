/*
 * Checks the torus mesh first as plain arrays and then as GL objects. The array tests look at
 * size, corner positions, winding, normals and texture coordinates of the triangles makeTorus
 * builds. The GL tests read buffers and attribute state back from the driver, and follow the
 * object names through a second upload, a move and destruction. Vertices are not shared between
 * triangles: each quad owns six in a row, and the index arithmetic throughout depends on that
 * order.
 */
#include "effects/TorusMesh.h"
#include "support/GlTestContext.h"

#include <Eigen/Geometry>

#include <cmath>
#include <vector>

namespace {

// 14 rings of 6 sides make 84 quads, and at 6 vertices each 504 vertices.
constexpr int rings = 14;
constexpr int sides = 6;

// The first vertex of quad (ring, side) is its corner P(ring, side).
const Eigen::Vector3f& corner(const TorusMesh& mesh, int ring, int side)
{
    // Quads are stored ring by ring, so corner (13, 5) is vertex (13 * 6 + 5) * 6 = 498. The
    // result refers into the mesh and is valid only while its positions stay unchanged.
    return mesh.positions[static_cast<size_t>((ring * sides + side) * 6)];
}

void expectNear(const Eigen::Vector3f& actual, const Eigen::Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

GLint attributeParameter(GLuint index, GLenum parameter)
{
    // A failed query leaves the value alone, so -1 keeps it from passing for GL_FALSE, which is 0.
    // The answer describes the vertex array bound at the time; callers bind the mesh's first.
    GLint value = -1;
    glGetVertexAttribiv(index, parameter, &value);
    return value;
}

// T must be plain packed floats, because the bytes are copied straight into the vector: 12 for a
// Vector3f, 8 for a pair of floats. The buffer has to hold at least count elements. Afterwards no
// array buffer is bound.
template <typename T>
std::vector<T> bufferContents(GLuint buffer, size_t count)
{
    std::vector<T> contents(count);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(T)), contents.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return contents;
}

}  // namespace

class TorusMeshTest : public GlTest {};

TEST_F(TorusMeshTest, TheDemoTorusHas84FlatQuadsOf504Vertices)
{
    TorusMesh mesh = makeTorus(6.0f, 3.0f);
    EXPECT_EQ(mesh.positions.size(), 504u);
    EXPECT_EQ(mesh.normals.size(), 504u);
    EXPECT_EQ(mesh.texCoords.size(), 504u);
    EXPECT_EQ(mesh.vertexCount, 504);
    EXPECT_EQ(mesh.primitive, static_cast<GLenum>(GL_TRIANGLES));
}

TEST_F(TorusMeshTest, FirstVertexAndFaceNormalMatchTheRingAndTubeAngles)
{
    TorusMesh mesh = makeTorus(6.0f, 3.0f);
    // Ring 0 sits at 1.9702275 rad (a quarter turn plus 0.89 of a ring step), side 0 on top.
    expectNear(mesh.positions[0], {-2.3334f, 3.0f, 5.5277f}, 1e-4f);
    EXPECT_NEAR(std::atan2(mesh.positions[0].z(), mesh.positions[0].x()), 1.9702275f, 1e-6f);
    // Side 0 runs from the top of the tube towards the hole, so its normal points up and, with x
    // and z opposite in sign to the position, in towards the axis.
    expectNear(mesh.normals[0], {1.3266f, 3.8349f, -1.8432f}, 1e-3f);
    // The normals are not unit length, so code that lights the mesh has to normalise them.
    EXPECT_NEAR(mesh.normals[0].norm(), 4.457f, 1e-3f);
    // All six vertices carry the identical normal, which is what makes the quad flat.
    for (int vertex = 1; vertex < 6; ++vertex)
        EXPECT_EQ(mesh.normals[vertex], mesh.normals[0]) << "vertex " << vertex;
}

TEST_F(TorusMeshTest, LastQuadJoinsRing13ToRing0AndSide5ToSide0)
{
    TorusMesh mesh = makeTorus(6.0f, 3.0f);
    const Eigen::Vector3f a = corner(mesh, 13, 5);
    const Eigen::Vector3f b = corner(mesh, 13, 0);
    const Eigen::Vector3f c = corner(mesh, 0, 0);
    const Eigen::Vector3f d = corner(mesh, 0, 5);
    // The quad is split along the diagonal from a to c. Corner a is vertex 498 itself; the others
    // come from the first vertices of neighbouring quads, 468, 0 and 30. Exact equality means the
    // seam reuses those coordinates, with no gap from rounding a full turn.
    const std::vector<Eigen::Vector3f> expected{a, b, c, a, c, d};
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(mesh.positions[498 + k], expected[k]) << "vertex " << 498 + k;
}

TEST_F(TorusMeshTest, EveryQuadMapsTheWholeTextureSquare)
{
    TorusMesh mesh = makeTorus(6.0f, 3.0f);
    // In the order a, b, c, a, c, d: a is (1, 0), b is (1, 1), c is (0, 1) and d is (0, 0).
    const std::array<float, 2> expected[6] = {{1, 0}, {1, 1}, {0, 1}, {1, 0}, {0, 1}, {0, 0}};
    for (size_t vertex = 0; vertex < mesh.texCoords.size(); ++vertex)
        ASSERT_EQ(mesh.texCoords[vertex], expected[vertex % 6]) << "vertex " << vertex;
}

TEST_F(TorusMeshTest, NormalsPointOutOfTheTubeAndTrianglesWindCounterClockwiseFromOutside)
{
    TorusMesh mesh = makeTorus(6.0f, 3.0f);
    for (size_t first = 0; first < mesh.positions.size(); first += 3) {
        const Eigen::Vector3f& p0 = mesh.positions[first];
        const Eigen::Vector3f& p1 = mesh.positions[first + 1];
        const Eigen::Vector3f& p2 = mesh.positions[first + 2];
        const Eigen::Vector3f centroid = (p0 + p1 + p2) / 3.0f;
        // Dropping y and normalising gives the direction from the axis to this part of the ring.
        // Six units along it, the ring radius, lies the tube's centre line, so the difference from
        // the centroid points out of the tube.
        const Eigen::Vector3f ringDirection = Eigen::Vector3f(centroid.x(), 0.0f, centroid.z()).normalized();
        const Eigen::Vector3f outward = centroid - 6.0f * ringDirection;
        EXPECT_GT(mesh.normals[first].dot(outward), 0.0f) << "triangle " << first / 3;
        // The cross product of two edges points to the side from which the triangle winds
        // counterclockwise, GL's default front face. Reversed triangles would vanish once back
        // faces are culled.
        EXPECT_GT((p1 - p0).cross(p2 - p0).dot(outward), 0.0f) << "triangle " << first / 3;
    }
}

TEST_F(TorusMeshTest, UploadFillsThreeTightlyPackedBuffersOnAttributes012)
{
    TorusMesh mesh = makeTorus(6.0f, 3.0f);
    GLint boundBuffer = -1;
    GLint boundArray = -1;
    // makeTorus has already uploaded the mesh. It must leave no buffer or vertex array bound, or
    // later GL calls could alter the mesh by accident.
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &boundBuffer);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundArray);
    EXPECT_EQ(boundBuffer, 0);
    EXPECT_EQ(boundArray, 0);

    glBindVertexArray(mesh.vertexArray);
    // The strides are in bytes: three floats are 12, two are 8. GL reports the stride as it was
    // given, so a stride of 0, though equally packed, would fail here.
    const struct {
        GLuint index;
        GLuint buffer;
        GLint size;
        GLint stride;
    } layout[] = {{0, mesh.positionBuffer, 3, 12}, {1, mesh.normalBuffer, 3, 12}, {2, mesh.texCoordBuffer, 2, 8}};
    for (const auto& attribute : layout) {
        SCOPED_TRACE(attribute.index);
        EXPECT_EQ(attributeParameter(attribute.index, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE);
        EXPECT_EQ(attributeParameter(attribute.index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING),
                  static_cast<GLint>(attribute.buffer));
        EXPECT_EQ(attributeParameter(attribute.index, GL_VERTEX_ATTRIB_ARRAY_SIZE), attribute.size);
        EXPECT_EQ(attributeParameter(attribute.index, GL_VERTEX_ATTRIB_ARRAY_STRIDE), attribute.stride);
        EXPECT_EQ(attributeParameter(attribute.index, GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_FLOAT);
        EXPECT_EQ(attributeParameter(attribute.index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), GL_FALSE);
    }
    glBindVertexArray(0);

    const auto positions = bufferContents<Eigen::Vector3f>(mesh.positionBuffer, 504);
    const auto normals = bufferContents<Eigen::Vector3f>(mesh.normalBuffer, 504);
    const auto texCoords = bufferContents<std::array<float, 2>>(mesh.texCoordBuffer, 504);
    EXPECT_EQ(positions, mesh.positions);
    EXPECT_EQ(normals, mesh.normals);
    EXPECT_EQ(texCoords, mesh.texCoords);
}

TEST_F(TorusMeshTest, AttributesWhoseCountDiffersFromThePositionsStayDisabled)
{
    // The number of positions decides: another attribute is on only if it has exactly as many
    // entries, and none is on for an empty mesh. An enabled array that is too short would let a
    // draw read past its buffer.
    struct Case {
        const char* name;
        size_t positions;
        size_t normals;
        size_t texCoords;
        GLint expectedCount;
        bool normalsOn;
        bool texCoordsOn;
    } cases[] = {
        {"all matching", 3, 3, 3, 3, true, true},
        {"short normals", 3, 2, 3, 3, false, true},
        {"long texture coordinates", 3, 3, 4, 3, true, false},
        {"positions only", 6, 0, 0, 6, false, false},
        {"empty mesh", 0, 3, 3, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TorusMesh mesh;
        mesh.positions.assign(c.positions, Eigen::Vector3f(1, 2, 3));
        mesh.normals.assign(c.normals, Eigen::Vector3f(0, 1, 0));
        mesh.texCoords.assign(c.texCoords, {0.5f, 0.5f});
        mesh.upload();
        EXPECT_EQ(mesh.vertexCount, c.expectedCount);
        glBindVertexArray(mesh.vertexArray);
        EXPECT_EQ(attributeParameter(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED), c.positions != 0 ? GL_TRUE : GL_FALSE);
        EXPECT_EQ(attributeParameter(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED), c.normalsOn ? GL_TRUE : GL_FALSE);
        EXPECT_EQ(attributeParameter(2, GL_VERTEX_ATTRIB_ARRAY_ENABLED), c.texCoordsOn ? GL_TRUE : GL_FALSE);
        glBindVertexArray(0);
    }
}

TEST_F(TorusMeshTest, ReuploadAfterShrinkingTheNormalsDisablesThem)
{
    TorusMesh mesh = makeTorus(6.0f, 3.0f);
    // Leaves 503 normals for 504 positions. The first upload had switched attribute 1 on, so this
    // catches a second one that only enables arrays and does not turn the stale one off.
    mesh.normals.pop_back();
    mesh.upload();
    glBindVertexArray(mesh.vertexArray);
    EXPECT_EQ(attributeParameter(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE);
    EXPECT_EQ(attributeParameter(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_FALSE);
    EXPECT_EQ(attributeParameter(2, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE);
    glBindVertexArray(0);
}

TEST_F(TorusMeshTest, MovingHandsTheGlNamesOverAndTheNewOwnerDeletesThem)
{
    GLuint array = 0;
    GLuint positions = 0;
    {
        TorusMesh source = makeTorus(6.0f, 3.0f);
        array = source.vertexArray;
        positions = source.positionBuffer;
        {
            TorusMesh moved(std::move(source));
            EXPECT_EQ(moved.vertexArray, array);
            EXPECT_EQ(moved.positionBuffer, positions);
            EXPECT_EQ(moved.vertexCount, 504);
            // The source must give up its names, or its destructor would delete objects that now
            // belong to the new owner. GL ignores deletion of name 0.
            EXPECT_EQ(source.vertexArray, 0u);
            EXPECT_EQ(source.positionBuffer, 0u);
            EXPECT_EQ(source.normalBuffer, 0u);
            EXPECT_EQ(source.texCoordBuffer, 0u);
        }
        // At this point moved is gone but source still exists, so the deletion can only have come
        // from the new owner.
        EXPECT_FALSE(glIsVertexArray(array));
        EXPECT_FALSE(glIsBuffer(positions));
    }
}
