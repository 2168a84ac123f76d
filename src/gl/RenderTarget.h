#pragma once

#include "gl/GlApi.h"

// An off-screen picture: a framebuffer with one RGBA32F colour texture (nearest filtering,
// repeat wrapping) and no depth buffer.
class RenderTarget {
public:
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    void bind() const;
    void unbind() const;

    int width;
    int height;
    GLuint framebuffer = 0;
    GLuint texture = 0;
};
