#include "gl/DefaultProgram.h"

#include "gl/InfoLog.h"

#include <iostream>
#include <stdexcept>
#include <vector>

namespace {

const char* const vertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoord;

uniform mat4 uModelToClip = mat4(1.0);
uniform mat3 uNormalToWorld = mat3(1.0);

out vec3 vColor;
out vec3 vNormal;
out vec2 vTexCoord;

const vec3 distinctColors[6] = vec3[6](
    vec3(0.0, 0.0, 1.0),
    vec3(0.0, 1.0, 0.0),
    vec3(0.0, 1.0, 1.0),
    vec3(1.0, 0.0, 0.0),
    vec3(1.0, 0.0, 1.0),
    vec3(1.0, 1.0, 0.0));

void main()
{
    vColor = distinctColors[gl_VertexID % 6];
    vNormal = normalize(uNormalToWorld * aNormal);
    vTexCoord = aTexCoord;
    gl_Position = uModelToClip * vec4(aPosition, 1.0);
}
)";

const char* const fragmentSource = R"(#version 330 core
in vec3 vColor;
in vec3 vNormal;
in vec2 vTexCoord;

uniform bool uTextureFlag = false;
uniform sampler2D uTextureSampler;

layout(location = 0) out vec4 fColor;

void main()
{
    fColor = vec4(vColor, 1.0);
    if (uTextureFlag)
        fColor = texture(uTextureSampler, vTexCoord);
}
)";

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
