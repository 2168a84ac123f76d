#version 330 core

// One texel per pixel, little arithmetic: this pass covers the whole window every frame.
// pixelBurn pulls each pixel's sample towards the centre of its cell, so every cell zooms in on
// its own middle until it is one flat square with a thin dark seam; imageBurn over-exposes the
// picture and heats it: dark reds, orange, white-hot highlights.

uniform sampler2D frameTexture;
uniform float imageBurn;
uniform float pixelBurn;
uniform uint xDivs;
uniform uint yDivs;

out vec4 fragColor;

const vec2 windowSize = vec2(1280.0, 720.0);

void main()
{
    vec2 cellsPerPixel = vec2(float(xDivs), float(yDivs)) / windowSize;
    vec2 cellSize = windowSize / vec2(float(xDivs), float(yDivs));
    vec2 position = gl_FragCoord.xy;
    vec2 inside = fract(position * cellsPerPixel) * cellSize;
    vec3 colour = texelFetch(frameTexture, ivec2(position + (0.5 * cellSize - inside) * pixelBurn), 0).rgb;

    // Burning: the exposure rises and the brightness is mapped onto a heat ramp (red first,
    // then yellow, then white) laid over what is left of the original colours.
    vec3 exposed = colour * (1.0 + 2.0 * imageBurn);
    float heat = dot(exposed, vec3(0.3, 0.55, 0.15));
    vec3 fire = clamp(heat * vec3(2.4, 1.6, 1.3) - vec3(0.12, 0.3, 0.62), 0.0, 1.0);
    colour = mix(colour, fire + exposed * 0.3, imageBurn);

    // Seams between cells, one pixel on each side, deepening with pixelBurn.
    vec2 edge = min(inside, cellSize - inside);
    colour *= 1.0 - 0.6 * pixelBurn * step(min(edge.x, edge.y), 1.0);

    fragColor = vec4(colour, 1.0);
}
