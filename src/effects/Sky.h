#pragma once

#include "gl/ShaderProgram.h"

#include "gl/GlApi.h"

#include <string>

// The metaballs' sky, burnt as the pixelizer burns its picture, drawn by the sky shader pair over
// the whole bound framebuffer: the part of the pixelizer's picture outside the metaballs' block
// in the frames whose pixels do not burn, without the texture read.
class Sky {
public:
    Sky(const std::string& vertexPath, const std::string& fragmentPath);
    Sky(const Sky&) = delete;
    Sky& operator=(const Sky&) = delete;

    // Draws the six quad vertices. Leaves the program in use and the quad buffer bound; relies
    // on a bound vertex array with attribute 0 on.
    void draw(GLuint quadBuffer, float imageBurn);

    // Puts a program linked from a new version of the shader pair in place of the current one
    // and looks its uniform up.
    void replaceProgram(ShaderProgram&& linked);

    ShaderProgram program;
    GLint imageBurnLocation = -1;
};
