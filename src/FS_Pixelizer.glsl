#version 330 core

// One texel per pixel, little arithmetic: this pass covers the whole window every frame.
// pixelBurn pulls each pixel's sample towards the centre of its cell, so every cell zooms in on
// its own middle until it is one flat square with a thin dark seam; imageBurn over-exposes the
// picture towards a hot, contrasty orange-white.

uniform sampler2D frameTexture;
uniform float imageBurn;
uniform float pixelBurn;
uniform uint xDivs;
uniform uint yDivs;

out vec4 fragColor;

const vec2 windowSize = vec2(1280.0, 720.0);
const vec3 burnGain = vec3(2.8, 2.0, 1.3);
const vec3 burnTint = vec3(0.16, 0.05, 0.0);

void main()
{
    vec2 cellsPerPixel = vec2(float(xDivs), float(yDivs)) / windowSize;
    vec2 cellSize = windowSize / vec2(float(xDivs), float(yDivs));
    vec2 position = gl_FragCoord.xy;
    vec2 inside = fract(position * cellsPerPixel) * cellSize;
    vec3 colour = texelFetch(frameTexture, ivec2(position + (0.5 * cellSize - inside) * pixelBurn), 0).rgb;

    // Exposure with a warm push, clipped through a quadratic shoulder.
    vec3 exposed = clamp(colour * (1.0 + burnGain * imageBurn) + burnTint * imageBurn, 0.0, 1.0);
    colour = mix(colour, exposed * (2.0 - exposed), imageBurn);

    // Seams between cells, one pixel on each side, deepening with pixelBurn.
    vec2 edge = min(inside, cellSize - inside);
    colour *= 1.0 - 0.6 * pixelBurn * step(min(edge.x, edge.y), 1.0);

    fragColor = vec4(colour, 1.0);
}
