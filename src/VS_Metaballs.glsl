#version 330 core

// Runs for the six quad corners only, so everything that is the same for every pixel of the
// frame is worked out here once and handed on as flat varyings, packed four balls to a vec4.

layout(location = 0) in vec3 corner;

uniform float aspectRatio;
uniform float ballPos[40];          // per ball: centre x, y, z, size, hue
uniform vec3 cameraPosition;
uniform mat3 cameraOrientation;     // columns: forward, right, up

// Linear across the screen and the quad has w = 1, so no perspective division per pixel.
noperspective out vec3 rayDirection;    // unnormalised
flat out vec4 offsetX[2];           // centre - eye
flat out vec4 offsetY[2];
flat out vec4 offsetZ[2];
flat out vec4 inverseRadius2[2];    // 1 / radius^2
flat out vec4 reachBase[2];         // radius^2 (1 - innerTerm) - |centre - eye|^2
flat out vec4 chromaCos[2];         // colour as a hue vector, blended where balls merge
flat out vec4 chromaSin[2];
// The floor grid in units of two floor units, offset by half a line spacing so that its lines
// fall on whole numbers: where the eye sits on it, and its depth below the eye.
flat out vec2 groundOrigin;
flat out float groundDepth;

const float halfViewHeight = 0.62;  // tan of half the vertical field of view
const float saturation = 0.5;
const float floorHeight = -2.6;
const float innerTerm = 0.1581139;  // as in the fragment shader

void main()
{
    rayDirection = cameraOrientation[0]
                 + (corner.x * aspectRatio * halfViewHeight) * cameraOrientation[1]
                 + (corner.y * halfViewHeight) * cameraOrientation[2];

    for (int ball = 0; ball < 8; ++ball) {
        int group = ball / 4;
        int lane = ball % 4;
        vec3 offset = vec3(ballPos[5 * ball], ballPos[5 * ball + 1], ballPos[5 * ball + 2]) - cameraPosition;
        // Size channel 0.015 .. 0.165: the field reaches out 0.5 .. 0.85.
        float radius = 0.41 + 2.7 * ballPos[5 * ball + 3];
        float radius2 = radius * radius;
        offsetX[group][lane] = offset.x;
        offsetY[group][lane] = offset.y;
        offsetZ[group][lane] = offset.z;
        inverseRadius2[group][lane] = 1.0 / radius2;
        reachBase[group][lane] = radius2 * (1.0 - innerTerm) - dot(offset, offset);
        // Colour channel -0.25 .. 1.0 sweeps most of the hue circle.
        float hue = 6.2831853 * (0.62 + 0.8 * ballPos[5 * ball + 4]);
        chromaCos[group][lane] = saturation * cos(hue);
        chromaSin[group][lane] = saturation * sin(hue);
    }
    groundOrigin = 0.5 * cameraPosition.xz + 0.5;
    groundDepth = 0.5 * (cameraPosition.y - floorHeight);
    gl_Position = vec4(corner.xy, 0.0, 1.0);
}
