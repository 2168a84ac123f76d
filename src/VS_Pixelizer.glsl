#version 330 core

// The cell size depends only on the uniforms, so it is worked out here, per corner, rather
// than for every pixel.

layout(location = 0) in vec3 corner;

uniform uint xDivs;
uniform uint yDivs;

flat out vec2 cellSize;         // pixels
flat out vec2 cellsPerPixel;

const vec2 windowSize = vec2(1280.0, 720.0);

void main()
{
    vec2 divisions = vec2(float(xDivs), float(yDivs));
    cellSize = windowSize / divisions;
    cellsPerPixel = divisions / windowSize;
    gl_Position = vec4(corner.xy, 0.0, 1.0);
}
