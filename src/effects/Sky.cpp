/*
 * Compiles a vertex and a fragment shader, links them into one program and draws a six-vertex quad
 * with it. The constructor installs its program through replaceProgram, because a uniform location
 * holds only for the program it was looked up in.
 */
#include "effects/Sky.h"

#include "gl/ShaderObject.h"

#include <utility>
#include <vector>

Sky::Sky(const std::string& vertexPath, const std::string& fragmentPath)
{
    ShaderObject vertexShader(vertexPath, GL_VERTEX_SHADER);
    ShaderObject fragmentShader(fragmentPath, GL_FRAGMENT_SHADER);
    std::vector<ShaderObject*> shaders{&vertexShader, &fragmentShader};
    replaceProgram(ShaderProgram(shaders));
}

void Sky::replaceProgram(ShaderProgram&& linked)
{
    program = std::move(linked);
    imageBurnLocation = glGetUniformLocation(program.name, "imageBurn");
}

void Sky::draw(GLuint quadBuffer, float imageBurn)
{
    glUseProgram(program.name);
    glUniform1f(imageBurnLocation, imageBurn);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}
