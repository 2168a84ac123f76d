#version 330 core

// One texture read per pixel and little arithmetic: this pass covers the whole window every
// frame. pixelBurn pulls each pixel's read position towards the middle of its cell, so every
// cell zooms in on its own middle until it is one flat square with a thin dark seam; imageBurn
// over-exposes the picture and heats it: dark reds, orange, white-hot highlights.

noperspective in vec2 pixelCentre;
flat in vec2 cellsPerPixel;
flat in vec2 cellSize;
flat in vec2 halfCell;
flat in vec2 cellMiddle;
flat in vec3 heatWeights;
flat in vec3 fireGain;
flat in vec3 fireOnset;
flat in float fireCeiling;
flat in float keep;
flat in float pull;
flat in vec2 seamLine;
flat in float seamShade;

uniform sampler2D frameTexture;

out vec4 fragColor;

const vec2 windowSize = vec2(1280.0, 720.0);

void main()
{
    vec2 position = pixelCentre;
    vec2 inside = position - floor(position * cellsPerPixel) * cellSize;
    // At full burn every pixel of a cell reads the same texel, the one right of and above the
    // cell's middle.
    vec2 readPosition = position + pull * (cellMiddle - inside);
    // The frame's texture filters to the nearest texel, and a plain texture read costs the
    // software rasterizer less than texelFetch, which fetches its level's size per pixel.
    vec3 colour = texture(frameTexture, readPosition * (1.0 / windowSize)).rgb;

    // Blended by imageBurn, the burnt colour is the colour times one factor plus the ramp.
    float heat = dot(colour, heatWeights);
    // Clamped from below at 0, the ramp's channels compare with its ceiling like their bits as
    // integers, without the NaN handling the rasterizer adds to a float min.
    vec3 fire = max(heat * fireGain - fireOnset, 0.0);
    fire = intBitsToFloat(min(floatBitsToInt(fire), ivec3(floatBitsToInt(fireCeiling))));
    colour = colour * keep + fire;

    // Seams between cells, one pixel on each side, deepening with pixelBurn.
    bool seam = any(greaterThanEqual(abs(inside - halfCell), seamLine));
    colour *= seam ? seamShade : 1.0;

    fragColor = vec4(colour, 1.0);
}
