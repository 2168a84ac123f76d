/*
 * Copies framebuffer pictures into pixel buffers in two steps: start issues the copy, and map
 * later gives the CPU a pointer to the result. Each slot remembers its mapping, which links the
 * two: map reuses it and start ends it before the buffer is filled again.
 */
#include "capture/FrameReadback.h"

#include <stdexcept>

FrameReadback::FrameReadback(int width, int height, int bufferCount) : width(width), height(height)
{
    buffers.reserve(static_cast<std::size_t>(bufferCount));
    for (int i = 0; i < bufferCount; ++i)
        buffers.push_back({PixelPackBuffer(frameBytes())});
}

void FrameReadback::start(int index)
{
    Slot& slot = buffers.at(static_cast<std::size_t>(index));
    // OpenGL refuses to read pixels into a buffer that is still mapped.
    unmap(slot);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer.name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound, the last argument is an offset into it, so nullptr means its first
    // byte.
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

const std::uint8_t* FrameReadback::map(int index)
{
    Slot& slot = buffers.at(static_cast<std::size_t>(index));
    if (slot.mapped != nullptr)
        return slot.mapped;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer.name);
    slot.mapped = static_cast<const std::uint8_t*>(
        glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(frameBytes()), GL_MAP_READ_BIT));
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (slot.mapped == nullptr)
        throw std::runtime_error("cannot map a read-back buffer (OpenGL error " + std::to_string(glGetError()) + ")");
    return slot.mapped;
}

void FrameReadback::unmap(Slot& slot)
{
    if (slot.mapped == nullptr)
        return;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer.name);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    slot.mapped = nullptr;
}
