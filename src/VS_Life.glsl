#version 330 core

// The full-screen quad as it stands: the Life pass derives each cell from gl_FragCoord.
layout(location = 0) in vec3 corner;

void main()
{
    gl_Position = vec4(corner.xy, 0.0, 1.0);
}
