#version 330 core

// The Life grid full-screen: square cells in the colours the Life pass gave them, thin dark
// gaps between them, bright cells glowing into the gaps. Kept to one texel fetch and a few
// operations per pixel, since every pixel of the window pays for all of it.

uniform sampler2D shadeTexture;
uniform float aspectRatio;

in vec2 gridPos;

layout(location = 0) out vec4 colour;

const float GAP = 0.07;  // of a cell, on each side
const vec3 MARGIN = vec3(0.012, 0.01, 0.016);

void main()
{
    vec2 cellIndex = floor(gridPos);
    vec2 inCell = gridPos - cellIndex;
    vec3 texel = texelFetch(shadeTexture, ivec2(cellIndex) & 31, 0).rgb;

    // Distance to the cell's edge, in pixels, gives a one-pixel soft edge: crisp at any size.
    vec2 edge = min(inCell, 1.0 - inCell);
    float pixelsPerCell = 1.0 / fwidth(gridPos.y);
    float body = clamp((min(edge.x, edge.y) - GAP) * pixelsPerCell + 0.5, 0.0, 1.0);

    // Lit from the top left; in the gaps only bright cells show, as a glow.
    float bevel = 0.9 + 0.2 * (inCell.y - inCell.x);
    float glow = 0.45 * dot(texel, vec3(0.5, 0.4, 0.1));
    vec3 cell = texel * mix(glow, bevel, body);

    bool insideGrid = all(lessThan(abs(gridPos - 16.0), vec2(16.0)));
    colour = vec4(insideGrid ? cell : MARGIN, 1.0);
}
