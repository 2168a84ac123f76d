#pragma once

#include "gl/GlApi.h"

#include <cstddef>

// A buffer object that glReadPixels writes into while it is bound as GL_PIXEL_PACK_BUFFER, so that
// the copy can run in the background and the pixels be mapped later.
class PixelPackBuffer {
public:
    explicit PixelPackBuffer(std::size_t bytes);
    ~PixelPackBuffer();
    PixelPackBuffer(const PixelPackBuffer&) = delete;
    PixelPackBuffer& operator=(const PixelPackBuffer&) = delete;
    PixelPackBuffer(PixelPackBuffer&& other) noexcept;
    PixelPackBuffer& operator=(PixelPackBuffer&& other) noexcept;

    GLuint name = 0;
    std::size_t bytes;
};
