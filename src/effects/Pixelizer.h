#pragma once

#include "gl/ShaderProgram.h"

#include "gl/GlApi.h"

#include <string>

// Shows a picture through the pixelizer shader pair: a 32 x 18 mosaic of square cells that
// the two burn factors (each 0 to 1) fade in.
class Pixelizer {
public:
    static constexpr GLuint xDivs = 32;
    static constexpr GLuint yDivs = 18;

    Pixelizer(const std::string& vertexPath, const std::string& fragmentPath);
    Pixelizer(const Pixelizer&) = delete;
    Pixelizer& operator=(const Pixelizer&) = delete;

    // Draws `texture` into the bound framebuffer and viewport. Leaves the program in use,
    // `texture` bound to unit 0 (the active unit) and the quad buffer bound.
    void draw(GLuint quadBuffer, GLuint texture, float imageBurn, float pixelBurn);

    // Puts a program linked from a new version of the shader pair in place of the current one
    // and looks its uniforms up.
    void replaceProgram(ShaderProgram&& linked);

    ShaderProgram program;
    GLint frameTextureLocation = -1;
    GLint imageBurnLocation = -1;
    GLint pixelBurnLocation = -1;
    GLint xDivsLocation = -1;
    GLint yDivsLocation = -1;

private:
    void lookUpLocations();
};
