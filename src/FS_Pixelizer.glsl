#version 330 core

// One texel fetch per pixel and little arithmetic: this pass covers the whole window every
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
flat in float seamDepth;

uniform sampler2D frameTexture;

out vec4 fragColor;

void main()
{
    vec2 position = pixelCentre;
    vec2 inside = position - floor(position * cellsPerPixel) * cellSize;
    // At full burn every pixel of a cell reads the same texel, the one right of and above the
    // cell's middle.
    vec2 readPosition = position + pull * (cellMiddle - inside);
    vec3 colour = texelFetch(frameTexture, ivec2(readPosition), 0).rgb;

    // Blended by imageBurn, the burnt colour is the colour times one factor plus the ramp.
    float heat = dot(colour, heatWeights);
    colour = colour * keep + clamp(heat * fireGain - fireOnset, vec3(0.0), vec3(fireCeiling));

    // Seams between cells, one pixel on each side, deepening with pixelBurn.
    vec2 seam = step(halfCell - 1.0, abs(inside - halfCell));
    colour *= 1.0 - seamDepth * max(seam.x, seam.y);

    fragColor = vec4(colour, 1.0);
}
