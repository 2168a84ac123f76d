/*
 * Allocates a pixel pack buffer of a fixed size and owns its name, which moves pass on.
 */
#include "gl/PixelPackBuffer.h"

#include <utility>

PixelPackBuffer::PixelPackBuffer(std::size_t bytes) : bytes(bytes)
{
    glGenBuffers(1, &name);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, name);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
    // While a pack buffer is bound, glReadPixels treats its pointer as an offset into it, so
    // leaving it bound would break ordinary reads to memory.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

PixelPackBuffer::~PixelPackBuffer()
{
    if (name != 0)
        glDeleteBuffers(1, &name);
}

PixelPackBuffer::PixelPackBuffer(PixelPackBuffer&& other) noexcept
    : name(std::exchange(other.name, 0)), bytes(other.bytes)
{
}

PixelPackBuffer& PixelPackBuffer::operator=(PixelPackBuffer&& other) noexcept
{
    if (this != &other) {
        if (name != 0)
            glDeleteBuffers(1, &name);
        name = std::exchange(other.name, 0);
        bytes = other.bytes;
    }
    return *this;
}
