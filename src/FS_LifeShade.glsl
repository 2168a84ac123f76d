#version 330 core

// The Life grid full-screen: square cells in the colours the Life pass gave them, dark seams
// between them, bright cells glowing faintly into the seams, the grid's copies around it dimmed
// and the cells towards the window's corners darkened. On the scene's first frame the cells are flat squares with
// the mosaic's seams; they take their bevel as the grid settles. Every pixel of the window pays
// for all of this, so it is one texture lookup and a handful of operations, with no branches.

uniform sampler2D shadeTexture;  // its texels repeat: the grid wraps
uniform float aspectRatio;       // used by the vertex stage to place the grid

in vec2 gridPos;
flat in vec2 gridMiddle;
flat in vec2 cornerScale;
flat in float cellPixels;
flat in float seamEnd;
flat in float seamLight;
flat in float seamGlow;
flat in float bevelBase;
flat in float bevelSlope;
flat in float copyLight;
flat in float vignette;

layout(location = 0) out vec4 colour;

const float GRID = 32.0;

void main()
{
    // Nearest filtering picks the cell's texel.
    vec3 texel = texture(shadeTexture, gridPos * (1.0 / GRID)).rgb;

    // A one-pixel ramp at the cell's edge keeps the squares crisp but not jagged.
    vec2 inCell = fract(gridPos);
    vec2 toEdge = min(inCell, 1.0 - inCell) * cellPixels;
    float body = clamp(min(toEdge.x, toEdge.y) + seamEnd, 0.0, 1.0);

    // Cells lit a little from the top left; in the seams bright cells glow.
    float bevel = bevelBase + bevelSlope * (inCell.y - inCell.x);
    float seam = seamLight + seamGlow * texel.r * texel.g;

    float outside = step(0.0, max(max(-gridPos.x, gridPos.x - GRID), max(-gridPos.y, gridPos.y - GRID)));
    // The corners darken cell by cell, each cell as dark as the window is where its middle lies.
    vec2 fromMiddle = (floor(gridPos) + 0.5 - gridMiddle) * cornerScale;
    float corners = dot(fromMiddle, fromMiddle);
    float light = mix(1.0, copyLight, outside) * (1.0 - vignette * corners * corners);
    colour = vec4(texel * mix(seam, bevel, body) * light, 1.0);
}
