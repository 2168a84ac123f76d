/*
 * Draws a texture through a shader pair onto a quad, passing it two burn factors and a fixed cell
 * grid. The constructor and replaceProgram() both end in lookUpLocations(), because locations
 * belong to one linked program; draw() uploads the uniforms again each time, so a replaced program
 * needs no other setup.
 */
#include "effects/Pixelizer.h"

#include "gl/ShaderObject.h"

#include <utility>
#include <vector>

Pixelizer::Pixelizer(const std::string& vertexPath, const std::string& fragmentPath)
{
    ShaderObject vertexShader(vertexPath, GL_VERTEX_SHADER);
    ShaderObject fragmentShader(fragmentPath, GL_FRAGMENT_SHADER);
    std::vector<ShaderObject*> shaders{&vertexShader, &fragmentShader};
    program = ShaderProgram(shaders);
    lookUpLocations();
}

void Pixelizer::replaceProgram(ShaderProgram&& linked)
{
    program = std::move(linked);
    lookUpLocations();
}

void Pixelizer::lookUpLocations()
{
    frameTextureLocation = glGetUniformLocation(program.name, "frameTexture");
    imageBurnLocation = glGetUniformLocation(program.name, "imageBurn");
    pixelBurnLocation = glGetUniformLocation(program.name, "pixelBurn");
    xDivsLocation = glGetUniformLocation(program.name, "xDivs");
    yDivsLocation = glGetUniformLocation(program.name, "yDivs");
}

void Pixelizer::draw(GLuint quadBuffer, GLuint texture, float imageBurn, float pixelBurn)
{
    glUseProgram(program.name);
    glUniform1f(imageBurnLocation, imageBurn);
    glUniform1f(pixelBurnLocation, pixelBurn);
    // The shader must declare the divisions as uint, or GL rejects these calls.
    glUniform1ui(xDivsLocation, xDivs);
    glUniform1ui(yDivsLocation, yDivs);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A sampler takes the unit number, not the texture name.
    glUniform1i(frameTextureLocation, 0);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}
