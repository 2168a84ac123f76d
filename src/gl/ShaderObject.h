#pragma once

#include "gl/GlApi.h"

#include <string>

// One shader stage compiled from a file. Failures are thrown as `const char*` pointing at
// zero-terminated text: "Cannot open shader object file" for a file that cannot be opened,
// otherwise the compiler's info log (also written to standard error as it stands).
class ShaderObject {
public:
    ShaderObject(const std::string& path, GLenum stage);
    ~ShaderObject();
    ShaderObject(const ShaderObject&) = delete;
    ShaderObject& operator=(const ShaderObject&) = delete;

    GLuint name = 0;
};
