#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What an X display's whole screen shows, as a viewer sees it: rows from the top, each pixel
// 0xRRGGBB. Empty when the display cannot be read.
struct ScreenGrab {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Whether every pixel of the rectangle is black.
    bool blackIn(int x, int y, int w, int h) const;
};

ScreenGrab grabScreen(const std::string& displayName);
