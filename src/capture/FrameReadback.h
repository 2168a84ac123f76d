#pragma once

#include "gl/PixelPackBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads pictures of the bound read framebuffer (the window's back buffer) into a ring of pixel
// buffers. A picture is copied into one buffer while the pictures in the others stay mapped for
// whoever consumes them, and a buffer is mapped only when its pixels are wanted: a GPU copies in
// the background meanwhile, so a picture mapped a frame after it was started costs no wait.
//
// The pixels are 8-bit BGRA, the byte order of the usual window formats, which drivers copy
// without converting (on llvmpipe four times faster than RGBA), and rows come bottom-up as OpenGL
// stores them: a consumer that wants the top row first flips them itself (ffmpeg's vflip merely
// walks its row pointers backwards).
class FrameReadback {
public:
    FrameReadback(int width, int height, int bufferCount);

    // Starts copying the picture into buffer `index`. Its earlier pixels must no longer be in use:
    // the buffer is unmapped first.
    void start(int index);
    // The pixels last started into buffer `index`, waiting for the copy if it is still running.
    // They stay valid until start(index) or the end of this object. Throws std::runtime_error
    // when the driver cannot map the buffer.
    const std::uint8_t* map(int index);

    int bufferCount() const { return static_cast<int>(buffers.size()); }
    std::size_t frameBytes() const { return static_cast<std::size_t>(width) * height * 4; }

    int width;
    int height;

private:
    struct Slot {
        PixelPackBuffer buffer;
        const std::uint8_t* mapped = nullptr;
    };
    void unmap(Slot& slot);

    std::vector<Slot> buffers;
};
