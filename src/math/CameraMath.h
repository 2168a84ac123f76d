#pragma once

#include <Eigen/Core>

// Camera matrices in the OpenGL convention (column-major, clip depth -1..1, eye looking down -z).

// Perspective projection with the aspect ratio fixed at 16:9; `fov` is the full horizontal
// angle of view in radians, 0 < zNear < zFar.
Eigen::Matrix4f perspectiveMatrix(float fov, float zNear, float zFar);

// View matrix of a camera at `eye` looking at `target`. `up` need not be perpendicular to the
// viewing direction: its component along it is removed.
Eigen::Matrix4f lookAtMatrix(const Eigen::Vector3f& eye, const Eigen::Vector3f& target,
                             const Eigen::Vector3f& up);
