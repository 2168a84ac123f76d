#pragma once

#include "gl/GlApi.h"

#include <string>

// Shader text held by the program itself, with the name that stands for a file in messages
// ("the studio's overlay").
struct ShaderSource {
    const char* text;
    std::string name;
};

// One shader stage compiled from a file or from text. Failures are thrown as `const char*`
// pointing at zero-terminated text: "Cannot open shader object file" for a file that cannot be
// opened, otherwise the compiler's info log (also written to standard error as it stands).
class ShaderObject {
public:
    ShaderObject(const std::string& path, GLenum stage);
    ShaderObject(const ShaderSource& source, GLenum stage);
    ~ShaderObject();
    ShaderObject(const ShaderObject&) = delete;
    ShaderObject& operator=(const ShaderObject&) = delete;

    GLuint name = 0;

private:
    // `origin` is the file, or the text's name, that a failure concerns.
    void compile(const char* text, GLenum stage, const std::string& origin);
};
