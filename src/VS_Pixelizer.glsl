#version 330 core

// Everything that depends only on the uniforms is worked out here, per corner, rather than for
// every pixel. The fragment stage gets them, the burns included, as flat varyings: a uniform
// read there costs the software rasterizer a gather per pixel.
//
// The metaballs pass draws only the block of cells its balls can reach and codes that block in
// the alpha of the picture's centre texel (see VS_Metaballs.glsl); outside it, this pass draws
// the sky itself, seen by the metaballs' camera. A picture with an alpha below 2 there is shown
// whole.

layout(location = 0) in vec3 corner;

uniform float imageBurn;
uniform float pixelBurn;
uniform uint xDivs;
uniform uint yDivs;
uniform sampler2D frameTexture;

// The pixel's centre in window pixels, as gl_FragCoord.xy has it on the 1280 x 720 window,
// without the per-pixel flip of y that gl_FragCoord costs there.
noperspective out vec2 pixelCentre;
flat out vec2 cellsPerPixel;
flat out vec2 cellSize;         // pixels
flat out vec2 halfCell;         // pixels
flat out vec2 cellMiddle;       // half a cell plus half a pixel
flat out vec3 heatWeights;      // brightness weights times the exposure
flat out vec3 fireGain;         // the heat ramp, scaled by imageBurn
flat out vec3 fireOnset;
flat out float fireCeiling;     // imageBurn
flat out float keep;
flat out float pull;            // pixelBurn
flat out vec2 seamLine;     // pixels from a cell's middle where its seam begins
flat out float seamShade;
flat out vec4 pictureBlock;     // pixels: the lowest and highest read positions inside the block
// The camera's ray through a point of the window: rayBase + x rayStepX + y rayStepY (pixels).
flat out vec3 rayBase;
flat out vec3 rayStepX;
flat out vec3 rayStepY;
// The sky's floor grid as the metaballs' vertex stage has it.
flat out vec2 groundOrigin;
flat out float groundDepth;

const vec2 windowSize = vec2(1280.0, 720.0);
// The metaballs' camera, fixed where the metaballs effect is built: from (2, 0.5, 2) towards the
// origin, y up, the same field of view and the window's aspect ratio.
const vec3 eye = vec3(2.0, 0.5, 2.0);
const float halfViewHeight = 0.62;
const float floorHeight = -2.6;

// The lowest and (just under) the highest read position that falls on a texel of the block of
// cells the metaballs drew (the whole window where they drew it all).
vec4 pictureBlockInPixels(vec2 cellSize)
{
    float code = texelFetch(frameTexture, ivec2(windowSize * 0.5), 0).a;
    if (code < 2.0)
        return vec4(0.0, 0.0, windowSize - 1.0 / 1024.0);
    uint number = uint(code - 2.0);
    uvec4 block = uvec4(number, number / 33u, number / 1089u, number / 35937u) % 33u;
    return vec4(block) * cellSize.xyxy - vec4(0.0, 0.0, 1.0 / 1024.0, 1.0 / 1024.0);
}

void main()
{
    pixelCentre = (corner.xy * 0.5 + 0.5) * windowSize;
    vec2 divisions = vec2(float(xDivs), float(yDivs));
    cellsPerPixel = divisions / windowSize;
    cellSize = windowSize / divisions;
    halfCell = 0.5 * cellSize;
    cellMiddle = halfCell + 0.5;
    // Burning: the exposure rises to three times and the brightness is mapped onto a heat ramp
    // (red first, then yellow, then white) over 30 % of the exposed colours.
    float exposure = 1.0 + 2.0 * imageBurn;
    heatWeights = exposure * vec3(0.3, 0.55, 0.15);
    fireGain = imageBurn * vec3(2.4, 1.6, 1.3);
    fireOnset = imageBurn * vec3(0.12, 0.3, 0.62);
    fireCeiling = imageBurn;
    keep = 1.0 + imageBurn * (0.3 * exposure - 1.0);
    pull = pixelBurn;
    seamLine = halfCell - 1.0;
    seamShade = 1.0 - 0.6 * pixelBurn;
    pictureBlock = pictureBlockInPixels(cellSize);
    vec3 forward = normalize(-eye);
    vec3 right = normalize(cross(forward, vec3(0.0, 1.0, 0.0)));
    vec3 up = normalize(cross(right, forward));
    vec2 halfView = vec2(windowSize.x / windowSize.y, 1.0) * halfViewHeight;
    rayStepX = right * (2.0 * halfView.x / windowSize.x);
    rayStepY = up * (2.0 * halfView.y / windowSize.y);
    rayBase = forward - halfView.x * right - halfView.y * up;
    groundOrigin = 0.5 * eye.xz + 0.5;
    groundDepth = 0.5 * (eye.y - floorHeight);
    gl_Position = vec4(corner.xy, 0.0, 1.0);
}
