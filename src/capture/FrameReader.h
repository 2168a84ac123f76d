#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <vector>

// Reads the picture of the bound read framebuffer (the window's back buffer before `display`)
// as 8-bit RGBA with the top row first. OpenGL returns rows bottom-up, so they are flipped. The
// buffers are allocated once.
class FrameReader {
public:
    FrameReader(int width, int height);

    const std::vector<std::uint8_t>& readUpright();

    int width;
    int height;

private:
    std::vector<std::uint8_t> bottomUp;
    std::vector<std::uint8_t> upright;
};
