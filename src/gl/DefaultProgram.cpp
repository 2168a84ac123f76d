#include "gl/DefaultProgram.h"

#include "gl/InfoLog.h"

// The browser build compiles a copy of the sources turned into GLSL ES 3.00 at build time.
#ifdef __EMSCRIPTEN__
#include "DefaultProgramSourceEs.h"
#else
#include "gl/DefaultProgramSource.h"
#endif

#include <iostream>
#include <stdexcept>
#include <vector>

namespace {

GLuint compileStage(GLenum stage, const char* source)
{
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

bool compiled(GLuint shader)
{
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

void reportLog(const std::vector<char>& log, const char* heading)
{
    std::cerr << heading << std::endl << log.data();
}

}  // namespace

DefaultProgram::DefaultProgram()
{
    const GLuint vertexShader = compileStage(GL_VERTEX_SHADER, vertexSource);
    if (!compiled(vertexShader)) {
        reportLog(shaderInfoLog(vertexShader), "Vertex shader compilation failed. Info log:");
        glDeleteShader(vertexShader);
        throw std::runtime_error("Vertex shader compilation failed.");
    }

    const GLuint fragmentShader = compileStage(GL_FRAGMENT_SHADER, fragmentSource);
    if (!compiled(fragmentShader)) {
        reportLog(shaderInfoLog(fragmentShader), "Fragment shader compilation failed. Info log:");
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        throw std::runtime_error("Fragment shader compilation failed.");
    }

    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        reportLog(programInfoLog(program), "Shader program linking failed. Info log:");
        glDetachShader(program, vertexShader);
        glDetachShader(program, fragmentShader);
        glDeleteProgram(program);
        glDeleteShader(fragmentShader);
        glDeleteShader(vertexShader);
        throw std::runtime_error("Shader program linking failed.");
    }

    glDetachShader(program, vertexShader);
    glDetachShader(program, fragmentShader);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    name = program;
}

DefaultProgram::~DefaultProgram()
{
    if (name != 0)
        glDeleteProgram(name);
}
