#version 330 core

// Runs for the six quad corners only, so everything that is the same for every pixel of the
// frame is worked out here once and handed on as flat varyings, packed four balls to a vec4.
//
// Drawn into the wide frame, the quad shrinks to the block of the pixelizer's 40-pixel cells
// that the balls and their glow can reach, and every pixel drawn carries that block, coded, in
// its alpha: the pixelizer shows the picture there and draws the sky itself elsewhere, so the
// pixels of plain sky (often half the frame) skip this pass. The block always takes in the cell
// at the frame's centre, where the pixelizer reads the code. The small square picture the Life
// scene grows from is drawn whole, with alpha 1.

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
flat out float regionCode;          // the alpha of every pixel drawn

const float halfViewHeight = 0.62;  // tan of half the vertical field of view
const float saturation = 0.5;
const float floorHeight = -2.6;
const float innerTerm = 0.1581139;  // as in the fragment shader
// A ball's glow (its peak on a ray above -0.9) reaches sqrt(1.9) radii, but beyond sqrt(1.72)
// (a peak below -0.715) it adds less than half a step of the 8-bit output, even burnt.
const float glowReach = 1.3114877;
const vec2 cellCount = vec2(32.0, 18.0);
const vec2 centreCell = vec2(16.0, 9.0);
const float halfPi = 1.5707963;

// The screen interval, in units of the half screen's tangent, that a sphere at `along` ahead and
// `across` to the side, of radius `reach`, covers; unbounded where it reaches the eye's side.
vec2 tangentSpan(float along, float across, float reach)
{
    float distance2 = along * along + across * across;
    if (distance2 <= reach * reach)
        return vec2(-1e30, 1e30);
    float middle = atan(across, along);
    float spread = asin(reach * inversesqrt(distance2));
    float low = middle - spread;
    float high = middle + spread;
    return vec2(low <= -halfPi ? -1e30 : tan(low), high >= halfPi ? 1e30 : tan(high));
}

// The block of cells, as its low and high corners in cells, that the balls' glow can reach,
// the centre cell included.
vec4 glowBlock(float aspect)
{
    vec2 low = centreCell;
    vec2 high = centreCell + 1.0;
    for (int ball = 0; ball < 8; ++ball) {
        vec3 offset = vec3(ballPos[5 * ball], ballPos[5 * ball + 1], ballPos[5 * ball + 2]) - cameraPosition;
        float reach = (0.41 + 2.7 * ballPos[5 * ball + 3]) * glowReach;
        float along = dot(offset, cameraOrientation[0]);
        vec2 spanX = tangentSpan(along, dot(offset, cameraOrientation[1]), reach) / (aspect * halfViewHeight);
        vec2 spanY = tangentSpan(along, dot(offset, cameraOrientation[2]), reach) / halfViewHeight;
        // From -1 .. 1 across the screen to cells, rounded outwards.
        low = min(low, floor((vec2(spanX.x, spanY.x) * 0.5 + 0.5) * cellCount));
        high = max(high, ceil((vec2(spanX.y, spanY.y) * 0.5 + 0.5) * cellCount));
    }
    return clamp(vec4(low, high), vec4(0.0), cellCount.xyxy);
}

void main()
{
    vec2 position = corner.xy;
    regionCode = 1.0;
    if (aspectRatio > 1.5) {
        vec4 block = glowBlock(aspectRatio);
        position = mix(block.xy, block.zw, corner.xy * 0.5 + 0.5) / cellCount * 2.0 - 1.0;
        // Exact in a float: at most 33^4.
        regionCode = 2.0 + block.x + 33.0 * (block.y + 33.0 * (block.z + 33.0 * block.w));
    }
    rayDirection = cameraOrientation[0]
                 + (position.x * aspectRatio * halfViewHeight) * cameraOrientation[1]
                 + (position.y * halfViewHeight) * cameraOrientation[2];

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
    gl_Position = vec4(position, 0.0, 1.0);
}
