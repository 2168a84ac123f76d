#pragma once

#include "gl/GlApi.h"

// The built-in program: attributes aPosition (0), aNormal (1), aTexCoord (2); uniforms
// uModelToClip, uNormalToWorld, uTextureFlag, uTextureSampler. Throws std::runtime_error.
class DefaultProgram {
public:
    DefaultProgram();
    ~DefaultProgram();
    DefaultProgram(const DefaultProgram&) = delete;
    DefaultProgram& operator=(const DefaultProgram&) = delete;

    GLuint name = 0;
};
