#version 330 core

// The Life grid full-screen: 32 x 32 square cells centred in the window, with thin dark gaps,
// each cell in the colour the Life pass gave it, bright cells glowing into the gaps around them.

uniform sampler2D shadeTexture;
uniform float aspectRatio;

in vec2 screen;

layout(location = 0) out vec4 colour;

const float GRID = 32.0;
const float HEIGHT_USED = 0.94;   // of the window's height; the rest is margin
const float GAP = 0.08;           // of a cell, on each side

void main()
{
    vec2 centred = (screen - 0.5) * vec2(aspectRatio, 1.0);
    vec2 gridPos = (centred / HEIGHT_USED + 0.5) * GRID;
    vec2 cellIndex = floor(gridPos);
    vec2 inCell = gridPos - cellIndex;

    vec3 texel = clamp(texelFetch(shadeTexture, ivec2(cellIndex) & 31, 0).rgb, 0.0, 1.0);

    // Distance to the cell's edge, in cells; one pixel of smoothing keeps the edges crisp.
    vec2 edge = min(inCell, 1.0 - inCell);
    float toEdge = min(edge.x, edge.y);
    float pixel = fwidth(gridPos.x);
    float body = smoothstep(GAP - 0.5 * pixel, GAP + 0.5 * pixel, toEdge);

    float brightness = max(texel.r, max(texel.g, texel.b));
    vec3 lit = texel * (1.0 + 0.25 * smoothstep(0.25, 0.0, length(inCell - 0.35)));
    vec3 glow = texel * (0.55 * brightness * brightness) * smoothstep(0.0, GAP, toEdge);
    vec3 inside = mix(glow, lit, body);

    // Outside the grid: dark margins with a faint warm fall-off from the grid's sides.
    vec2 outside = max(abs(gridPos - 0.5 * GRID) - 0.5 * GRID, 0.0) / GRID;
    float inGrid = step(max(outside.x, outside.y), 0.0);
    vec3 margin = vec3(0.02, 0.015, 0.02) * exp(-6.0 * outside.x);

    colour = vec4(mix(margin, inside, inGrid), 1.0);
}
