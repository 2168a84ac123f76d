#version 330 core

// Places the 32 x 32 grid in the window. The grid wraps, so it is drawn tiled across the whole
// window: the copy around the middle at full light, the others dimmed. The scene opens on the
// mosaic that ends scene 1, whose cells are 40 pixels wide (32 across the window), and eases to
// cells of about half that size, the whole grid in view; then it drifts and closes in slowly.
// The generation, read from the grid itself, is the clock: every cell carries it.
//
// Everything the fragment stage needs that is the same across the window is worked out here
// once per corner and handed on flat; the position in cells is interpolated across the quad.

layout(location = 0) in vec3 corner;

uniform sampler2D shadeTexture;
uniform float aspectRatio;

out vec2 gridPos;                  // in cells: 0..32 across the grid, the copies beyond
flat out vec2 gridMiddle;          // the grid position at the window's middle
flat out vec2 cornerScale;         // grid offsets to the window's edges, scaled so that a corner is 1
flat out float cellPixels;         // a cell's width in window pixels
flat out float seamEnd;            // 0.5 less the dark line's width along each side of a cell
flat out float seamLight;          // how much of the cell's colour shows in the seam ...
flat out float seamGlow;           // ... and how much bright cells glow into it
flat out float bevelBase;          // the cells' light, flat on the mosaic, then bevelled
flat out float bevelSlope;
flat out float copyLight;          // the copies' light against the middle one
flat out float vignette;           // the light lost in the window's corners

const float GRID = 32.0;
const float STATE_MARK = 2.0;
const float WINDOW_HEIGHT = 720.0;
const float MOSAIC_CELL = 40.0;    // pixels, as scene 1's last frame
const float RESTING_CELL = 20.0;
const float CLOSING_IN = 3.0;      // pixels a cell grows by over the rest of the scene
const float OPENING = 150.0;       // generations the move from the mosaic takes
const float SCENE = 800.0;         // generations of the scene
const float DRIFT = 1.6;           // cells the grid wanders from the middle at most
const float COPY_LIGHT = 0.6;
const float VIGNETTE = 0.45;       // light lost in the window's corners at rest

// The generation shown: every cell of a state carries it; anything else is drawn at rest.
float generation()
{
    float code = texelFetch(shadeTexture, ivec2(0, 0), 0).a - STATE_MARK;
    return code >= 0.0 && code < 16777216.0 ? floor(code / 512.0) : SCENE;
}

void main()
{
    float g = generation();
    float settled = smoothstep(0.0, OPENING, g);
    cellPixels = mix(MOSAIC_CELL, RESTING_CELL, settled) + CLOSING_IN * smoothstep(OPENING, SCENE, g);
    seamEnd = 0.5 - mix(1.0, 0.07 * RESTING_CELL, settled);
    seamLight = mix(0.4, 0.25, settled);
    seamGlow = 0.3 * settled;
    bevelBase = 1.0 - 0.1 * settled;
    bevelSlope = 0.2 * settled;
    copyLight = mix(1.0, COPY_LIGHT, settled);
    vignette = VIGNETTE * settled;
    vec2 drift = DRIFT * settled * vec2(sin(g * 0.0047), sin(g * 0.0031 + 0.7) - sin(0.7));
    vec2 halfWindowPixels = 0.5 * vec2(aspectRatio, 1.0) * WINDOW_HEIGHT;
    gridMiddle = 0.5 * GRID + drift;
    gridPos = gridMiddle + corner.xy * halfWindowPixels / cellPixels;
    cornerScale = 0.70710678 * cellPixels / halfWindowPixels;
    gl_Position = vec4(corner.xy, 0.0, 1.0);
}
