/*
 * Builds the projection and view matrices from a few single-precision vector helpers. The
 * projection derives a symmetric near-plane window from the horizontal angle. The view matrix
 * first makes three perpendicular unit axes for the camera, then combines them with a shift of the
 * eye to the origin.
 */
#include "math/CameraMath.h"

#include <cmath>

namespace {

constexpr float aspectRatio = 16.0f / 9.0f;

// The sum of squares stays in single precision; only the square root is taken in double.
float length(const Eigen::Vector3f& v)
{
    const float squares = v.x() * v.x() + (v.y() * v.y() + v.z() * v.z());
    return static_cast<float>(std::sqrt(static_cast<double>(squares)));
}

// The length must not be zero, so lookAtMatrix needs eye and target apart, and an up vector that
// is not parallel to the line between them.
Eigen::Vector3f normalised(const Eigen::Vector3f& v)
{
    const float l = length(v);
    return Eigen::Vector3f(v.x() / l, v.y() / l, v.z() / l);
}

float dot(const Eigen::Vector3f& a, const Eigen::Vector3f& b)
{
    return a.x() * b.x() + (a.y() * b.y() + a.z() * b.z());
}

Eigen::Vector3f cross(const Eigen::Vector3f& a, const Eigen::Vector3f& b)
{
    return Eigen::Vector3f(a.y() * b.z() - a.z() * b.y(),
                           a.z() * b.x() - a.x() * b.z(),
                           a.x() * b.y() - a.y() * b.x());
}

}  // namespace

Eigen::Matrix4f perspectiveMatrix(float fov, float zNear, float zFar)
{
    const float halfFov = fov * 0.5f;
    // With a fov of pi/2 and zNear 1, right is 1 and top is 0.5625, so the x scale is 1 and the y
    // scale about 1.78.
    const float right = zNear * static_cast<float>(std::tan(static_cast<double>(halfFov)));
    const float left = -right;
    const float top = right / aspectRatio;
    const float bottom = -top;

    Eigen::Matrix4f m = Eigen::Matrix4f::Zero();
    m(0, 0) = 2.0f * zNear / (right - left);
    m(0, 2) = (right + left) / (right - left);
    m(1, 1) = 2.0f * zNear / (top - bottom);
    m(1, 2) = (top + bottom) / (top - bottom);
    // With zNear 1 and zFar 3 these two entries are -2 and -3: z = -1 gives -1 / 1 = -1, and z =
    // -3 gives 3 / 3 = 1.
    m(2, 2) = -(zNear + zFar) / (zFar - zNear);
    m(2, 3) = (zFar * -2.0f) * zNear / (zFar - zNear);
    m(3, 2) = -1.0f;
    return m;
}

Eigen::Matrix4f lookAtMatrix(const Eigen::Vector3f& eye, const Eigen::Vector3f& target,
                             const Eigen::Vector3f& up)
{
    const Eigen::Vector3f backward = normalised(eye - target);
    const float along = dot(up, backward);
    const Eigen::Vector3f upward = normalised(up - along * backward);
    const Eigen::Vector3f side = normalised(cross(upward, backward));

    Eigen::Matrix4f rotation = Eigen::Matrix4f::Identity();
    rotation.block<1, 3>(0, 0) = side.transpose();
    rotation.block<1, 3>(1, 0) = upward.transpose();
    rotation.block<1, 3>(2, 0) = backward.transpose();

    Eigen::Matrix4f translation = Eigen::Matrix4f::Identity();
    translation.block<3, 1>(0, 3) = -eye;

    // The translation applies to a point first, so the rotation turns about the eye.
    return rotation * translation;
}
