/*
 * Reads shader and program logs through one template that takes the matching pair of GL functions.
 */
#include "gl/InfoLog.h"

namespace {

// Shaders and programs report their logs through twin entry points.
template <typename GetParameter, typename GetLog>
std::vector<char> infoLog(GLuint object, GetParameter getParameter, GetLog getLog)
{
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // One byte more than reported, so a length of 0 still gives a single zero and data() is a
    // valid empty string.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    if (length > 0)
        getLog(object, length, nullptr, log.data());
    return log;
}

}  // namespace

std::vector<char> shaderInfoLog(GLuint shader)
{
    return infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
}

std::vector<char> programInfoLog(GLuint program)
{
    return infoLog(program, glGetProgramiv, glGetProgramInfoLog);
}
