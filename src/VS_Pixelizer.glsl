#version 330 core

// Everything that depends only on the uniforms is worked out here, per corner, rather than for
// every pixel. The fragment stage gets them, the burns included, as flat varyings: a uniform
// read there costs the software rasterizer a gather per pixel.

layout(location = 0) in vec3 corner;

uniform float imageBurn;
uniform float pixelBurn;
uniform uint xDivs;
uniform uint yDivs;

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

const vec2 windowSize = vec2(1280.0, 720.0);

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
    gl_Position = vec4(corner.xy, 0.0, 1.0);
}
