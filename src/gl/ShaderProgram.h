#pragma once

#include "gl/GlApi.h"

#include <vector>

class ShaderObject;
struct ShaderSource;

// A program linked from shader objects, in list order. A link failure writes the program's
// info log to standard error and throws it as `const char*`.
class ShaderProgram {
public:
    ShaderProgram() = default;
    explicit ShaderProgram(std::vector<ShaderObject*>& shaders);
    // Compiles the two stages from text (failing as ShaderObject does) and links them.
    ShaderProgram(const ShaderSource& vertex, const ShaderSource& fragment);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;

    GLuint name = 0;
};
