#version 330 core

// The Life grid full-screen: square cells in the colours the Life pass gave them, thin dark
// gaps between them, bright cells glowing faintly into the gaps, dark margins beside the grid.
// Every pixel of the window pays for all of this, so it is one texture lookup and a handful
// of operations, with no branches.

uniform sampler2D shadeTexture;
uniform float aspectRatio;  // used by the vertex stage to place the grid

in vec2 gridPos;  // in cells: 0..32 across the grid

layout(location = 0) out vec4 colour;

const float GRID = 32.0;
const float GAP = 0.07;                          // of a cell, on each side
const float PIXELS_PER_CELL = 0.94 * 720.0 / GRID;  // the grid is 94 % of the window's height

void main()
{
    // Nearest filtering picks the cell's texel.
    vec3 texel = texture(shadeTexture, gridPos * (1.0 / GRID)).rgb;

    // A one-pixel ramp at the cell's edge keeps the squares crisp but not jagged.
    vec2 inCell = fract(gridPos);
    vec2 toEdge = min(inCell, 1.0 - inCell);
    float body = clamp((min(toEdge.x, toEdge.y) - GAP) * PIXELS_PER_CELL + 0.5, 0.0, 1.0);

    // Cells lit a little from the top left; in the gaps only bright cells show, as a glow.
    float bevel = 0.9 + 0.2 * (inCell.y - inCell.x);
    float glow = 0.3 * texel.r * texel.g;

    vec2 insideGrid = 0.5 * GRID - abs(gridPos - 0.5 * GRID);
    float shade = mix(glow, bevel, body) * step(0.0, min(insideGrid.x, insideGrid.y));
    colour = vec4(texel * shade, 1.0);
}
