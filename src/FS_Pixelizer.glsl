#version 330 core

// One texture lookup per pixel and little arithmetic: this pass covers the whole window every
// frame. pixelBurn pulls each pixel's sample towards the middle of its cell, so every cell
// zooms in on its own middle until it is one flat square with a thin dark seam; imageBurn
// over-exposes the picture and heats it: dark reds, orange, white-hot highlights.

flat in vec2 cellSize;
flat in vec2 cellsPerPixel;

uniform sampler2D frameTexture;
uniform float imageBurn;
uniform float pixelBurn;
uniform uint xDivs;
uniform uint yDivs;

out vec4 fragColor;

const vec2 pixelSize = vec2(1.0 / 1280.0, 1.0 / 720.0);
const vec3 heatWeights = vec3(0.3, 0.55, 0.15);
const vec3 heatGain = vec3(2.4, 1.6, 1.3);
const vec3 heatOnset = vec3(0.12, 0.3, 0.62);

void main()
{
    vec2 position = gl_FragCoord.xy;
    vec2 corner = floor(position * cellsPerPixel) * cellSize;
    vec2 inside = position - corner;
    // At full burn every pixel of a cell reads the same texel, the one right of and above the
    // cell's middle.
    vec2 centre = corner + 0.5 * cellSize + 0.5;
    vec3 colour = texture(frameTexture, mix(position, centre, pixelBurn) * pixelSize).rgb;

    // Burning: the exposure rises to three times and the brightness is mapped onto a heat ramp
    // (red first, then yellow, then white) over 30 % of the exposed colours. Blended by
    // imageBurn, that is the colour times one factor plus imageBurn times the ramp.
    float exposure = 1.0 + 2.0 * imageBurn;
    float keep = 1.0 + imageBurn * (0.3 * exposure - 1.0);
    vec3 fire = clamp(dot(colour, heatWeights) * exposure * heatGain - heatOnset, 0.0, 1.0);
    colour = colour * keep + imageBurn * fire;

    // Seams between cells, one pixel on each side, deepening with pixelBurn.
    vec2 edge = min(inside, cellSize - inside);
    colour *= 1.0 - 0.6 * pixelBurn * step(min(edge.x, edge.y), 1.0);

    fragColor = vec4(colour, 1.0);
}
