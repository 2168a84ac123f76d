#pragma once

#include "gl/GlApi.h"

#include <stdexcept>

// Thrown when the driver cannot make the off-screen framebuffer complete.
class OffscreenFramebufferError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A framebuffer laid out like the demo's window: 8-bit RGBA colour and a 24-bit depth buffer,
// both renderbuffers. Owns its three names; moving hands them over and leaves zeros behind.
class OffscreenFramebuffer {
public:
    OffscreenFramebuffer(int width, int height);
    ~OffscreenFramebuffer();
    OffscreenFramebuffer(const OffscreenFramebuffer&) = delete;
    OffscreenFramebuffer& operator=(const OffscreenFramebuffer&) = delete;
    OffscreenFramebuffer(OffscreenFramebuffer&& other) noexcept;
    OffscreenFramebuffer& operator=(OffscreenFramebuffer&& other) noexcept;

    int width;
    int height;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;

private:
    void release();
};
