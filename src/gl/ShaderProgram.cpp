/*
 * Links compiled shader objects into a GL program and keeps its name as the sole owner. The
 * two-source constructor compiles both stages, hands them to the linking constructor and takes the
 * result over by move assignment. Name 0 marks an object that owns nothing: moves leave it behind
 * and the destructor skips it.
 */
#include "gl/ShaderProgram.h"

#include "gl/InfoLog.h"
#include "gl/ShaderError.h"
#include "gl/ShaderObject.h"

#include <cstdio>
#include <utility>

ShaderProgram::ShaderProgram(std::vector<ShaderObject*>& shaders)
{
    name = glCreateProgram();
    for (ShaderObject* shader : shaders)
        glAttachShader(name, shader->name);
    glLinkProgram(name);
    GLint linked = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE)
        return;

    const std::vector<char> log = programInfoLog(name);
    printShaderLog(log.data());
    // The constructor does not complete, so the destructor will not release the program.
    glDeleteProgram(name);
    name = 0;
    throwShaderError(ShaderFailure::Link, log.data());
}

ShaderProgram::ShaderProgram(const ShaderSource& vertex, const ShaderSource& fragment)
{
    ShaderObject vertexShader(vertex, GL_VERTEX_SHADER);
    ShaderObject fragmentShader(fragment, GL_FRAGMENT_SHADER);
    std::vector<ShaderObject*> shaders{&vertexShader, &fragmentShader};
    *this = ShaderProgram(shaders);
}

ShaderProgram::~ShaderProgram()
{
    if (name != 0)
        glDeleteProgram(name);
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept : name(std::exchange(other.name, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept
{
    // Without this test a self-move would delete the program and then keep its dead name.
    if (this != &other) {
        if (name != 0)
            glDeleteProgram(name);
        name = std::exchange(other.name, 0);
    }
    return *this;
}
