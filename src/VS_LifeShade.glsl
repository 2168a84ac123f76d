#version 330 core

// Places the 32 x 32 grid: square cells, the grid centred and as tall as most of the window.
// The fragment stage receives the position in cells directly, interpolated across the quad.

layout(location = 0) in vec3 corner;

uniform float aspectRatio;

out vec2 gridPos;  // in cells: 0..32 across the grid, beyond it in the margins

const float GRID = 32.0;
const float HEIGHT_USED = 0.94;  // of the window's height; the rest is margin (FS_LifeShade agrees)

void main()
{
    gridPos = (corner.xy * 0.5 * vec2(aspectRatio, 1.0) / HEIGHT_USED + 0.5) * GRID;
    gl_Position = vec4(corner.xy, 0.0, 1.0);
}
