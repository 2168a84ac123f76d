/*
 * Checks the perspective and look-at matrices in two ways: against figures written out in full,
 * compared by expectMatrix, and by properties, such as frustum planes landing on the clip box and
 * the camera's target landing on the negative z axis. It needs no GL context. The expected values
 * rest on a horizontal field of view and a fixed width to height ratio of 1.7777778.
 */
#include "math/CameraMath.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <cmath>

namespace {

// Expected values are written row by row as on paper. Elements are compared through (row, column),
// so Eigen's column-major storage does not matter here.
struct MatrixCase {
    const char* what;
    Eigen::Matrix4f actual;
    float expected[4][4];  // rows
    float tolerance;       // 0 means exact
};

void expectMatrix(const MatrixCase& c)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const float actual = c.actual(row, column);
            const float expected = c.expected[row][column];
            // Tolerance 0 selects EXPECT_FLOAT_EQ, which still accepts a difference of up to 4
            // units in the last place.
            if (c.tolerance == 0.0f)
                EXPECT_FLOAT_EQ(actual, expected) << c.what << " (" << row << "," << column << ")";
            else
                EXPECT_NEAR(actual, expected, c.tolerance) << c.what << " (" << row << "," << column << ")";
        }
    }
}

// The tangent of half a right angle is 1, which gives 1 and 1.7777778 on the diagonal. The depth
// terms are -(50 + 0.1) / (50 - 0.1) = -1.004008 and -2 * 50 * 0.1 / (50 - 0.1) = -0.2004008.
TEST(PerspectiveMatrixTest, RightAngleFieldOfViewAsTheTorusSceneUsesIt)
{
    expectMatrix({"perspectiveMatrix(1.5707964, 0.1, 50)",
                  perspectiveMatrix(1.5707964f, 0.1f, 50.0f),
                  {{1.0f, 0, 0, 0},
                   {0, 1.7777778f, 0, 0},
                   {0, 0, -1.0040079f, -0.2004008f},
                   {0, 0, -1.0f, 0}},
                  0.0f});
}

TEST(PerspectiveMatrixTest, IsStoredColumnMajorAsOpenGlExpectsIt)
{
    const Eigen::Matrix4f m = perspectiveMatrix(1.5707964f, 0.1f, 50.0f);
    // Column-major storage puts an element at 4 * column + row, so row 2, column 3 is at index 14.
    EXPECT_EQ(m.data()[4 * 3 + 2], m(2, 3));
    EXPECT_EQ(m.data()[4 * 2 + 3], -1.0f);
}

struct ProjectedPoint {
    const char* what;
    Eigen::Vector4f eyePoint;
    int axis;       // 0 = x, 1 = y, 2 = z of normalised device coordinates
    float expected;
};

TEST(PerspectiveMatrixTest, MapsFrustumPlanesAndEdgesToTheClipBox)
{
    const float fov = 1.2f, zNear = 0.5f, zFar = 40.0f;
    const Eigen::Matrix4f m = perspectiveMatrix(fov, zNear, zFar);
    // Half the visible width at distance 1; it grows with distance, hence the factors 3 and 7 in
    // the edge cases.
    const float halfWidth = static_cast<float>(std::tan(fov * 0.5));
    const ProjectedPoint cases[] = {
        {"near plane", {0.3f, -0.1f, -zNear, 1}, 2, -1.0f},
        {"far plane", {2.0f, 1.0f, -zFar, 1}, 2, 1.0f},
        {"right edge at z = -3", {3 * halfWidth, 0, -3, 1}, 0, 1.0f},
        {"left edge at z = -7", {-7 * halfWidth, 0, -7, 1}, 0, -1.0f},
        {"top edge at z = -3", {0, 3 * halfWidth / 1.7777778f, -3, 1}, 1, 1.0f},
        {"bottom edge at z = -9", {0, -9 * halfWidth / 1.7777778f, -9, 1}, 1, -1.0f},
    };
    for (const auto& c : cases) {
        const Eigen::Vector4f clip = m * c.eyePoint;
        // The bottom row makes w the distance in front of the eye, and dividing by it gives
        // normalised device coordinates.
        EXPECT_FLOAT_EQ(clip.w(), -c.eyePoint.z()) << c.what;
        EXPECT_NEAR(clip[c.axis] / clip.w(), c.expected, 1e-5f) << c.what;
    }
}

TEST(LookAtMatrixTest, Figures)
{
    // Only the part of up at right angles to the view counts, so the first two cases share one
    // result. In the oblique case the distance is sqrt(8.25) = 2.87228, and the third row starts
    // with 2 / 2.87228 = 0.69631.
    const MatrixCase cases[] = {
        {"eye on +z, up along y", lookAtMatrix({0, 0, 5}, {0, 0, 0}, {0, 1, 0}),
         {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, -5}, {0, 0, 0, 1}}, 0.0f},
        {"up leaning towards the eye", lookAtMatrix({0, 0, 5}, {0, 0, 0}, {0, 1, 1}),
         {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, -5}, {0, 0, 0, 1}}, 0.0f},
        {"oblique eye", lookAtMatrix({2, 0.5f, 2}, {0, 0, 0}, {0, 1, 0}),
         {{0.7071068f, 0, -0.7071068f, 0},
          {-0.1230915f, 0.9847319f, -0.1230915f, 0},
          {0.6963106f, 0.1740777f, 0.6963106f, -2.8722816f},
          {0, 0, 0, 1}},
         1e-6f},
    };
    for (const auto& c : cases)
        expectMatrix(c);
}

TEST(LookAtMatrixTest, TargetLandsOnTheNegativeZAxisAtItsDistance)
{
    struct Camera {
        Eigen::Vector3f eye, target, up;
    };
    // The last camera looks almost straight down, so its up vector is z; y would be nearly
    // parallel to the view.
    const Camera cameras[] = {
        {{2, 0.5f, 2}, {0, 0, 0}, {0, 1, 0}},
        {{-3, 4, 10}, {1, -2, 0.5f}, {0.2f, 1, -0.3f}},
        {{0, 12, 0.1f}, {0, 0, 0}, {0, 0, 1}},
    };
    for (const auto& camera : cameras) {
        const Eigen::Matrix4f view = lookAtMatrix(camera.eye, camera.target, camera.up);
        const Eigen::Vector4f target = view * camera.target.homogeneous();
        const float distance = (camera.eye - camera.target).norm();
        EXPECT_NEAR(target.x(), 0.0f, 1e-5f);
        EXPECT_NEAR(target.y(), 0.0f, 1e-5f);
        EXPECT_NEAR(target.z(), -distance, 1e-5f);
        const Eigen::Matrix3f rotation = view.block<3, 3>(0, 0);
        EXPECT_TRUE((rotation * rotation.transpose()).isIdentity(1e-6f));
        // An orthonormal matrix may still mirror; a determinant of +1 rules that out.
        EXPECT_NEAR(rotation.determinant(), 1.0f, 1e-6f) << "right-handed";
        EXPECT_GT(rotation.row(1).dot(camera.up), 0.0f) << "up stays up";
    }
}

}  // namespace
