#include "gl/DefaultProgram.h"

#include "gl/ShaderError.h"
#include "gl/ShaderObject.h"
#include "gl/ShaderProgram.h"

// The browser build compiles a copy of the sources turned into GLSL ES 3.00 at build time.
#ifdef __EMSCRIPTEN__
#include "DefaultProgramSourceEs.h"
#else
#include "gl/DefaultProgramSource.h"
#endif

#include <iostream>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Writes `heading` and the log of the failure just thrown to standard error, then throws
// `failure` for the caller.
[[noreturn]] void reportFailure(const char* heading, const char* failure)
{
    std::cerr << heading << std::endl << lastShaderLog();
    throw std::runtime_error(failure);
}

}  // namespace

DefaultProgram::DefaultProgram()
{
    // The logs are written below their headings here, not as the shaders fail.
    const QuietShaderLogs quiet;
    std::optional<ShaderObject> vertexShader;
    std::optional<ShaderObject> fragmentShader;
    try {
        vertexShader.emplace(ShaderSource{vertexSource, "the built-in vertex shader"}, GL_VERTEX_SHADER);
    } catch (const char*) {
        reportFailure("Vertex shader compilation failed. Info log:", "Vertex shader compilation failed.");
    }
    try {
        fragmentShader.emplace(ShaderSource{fragmentSource, "the built-in fragment shader"}, GL_FRAGMENT_SHADER);
    } catch (const char*) {
        reportFailure("Fragment shader compilation failed. Info log:", "Fragment shader compilation failed.");
    }
    std::vector<ShaderObject*> shaders{&*vertexShader, &*fragmentShader};
    ShaderProgram program;
    try {
        program = ShaderProgram(shaders);
    } catch (const char*) {
        reportFailure("Shader program linking failed. Info log:", "Shader program linking failed.");
    }
    // The program stands alone: its stages go with the shader objects.
    glDetachShader(program.name, vertexShader->name);
    glDetachShader(program.name, fragmentShader->name);
    name = std::exchange(program.name, 0);
}

DefaultProgram::~DefaultProgram()
{
    if (name != 0)
        glDeleteProgram(name);
}
