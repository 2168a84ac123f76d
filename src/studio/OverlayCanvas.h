#pragma once

#include "studio/MonoFont.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A picture drawn over the show: RGBA with premultiplied alpha, top row first, in window pixels.
// Everything drawn is clipped to it.
class OverlayCanvas {
public:
    struct Color {
        std::uint8_t r, g, b, a;
    };

    // Keeps the pixels' memory when the size does not change.
    void resize(int width, int height);
    void clear();
    // Makes rows top .. bottom - 1 transparent again.
    void clearRows(int top, int bottom);

    void fillRect(int x, int y, int width, int height, Color color);
    // Text with the top of its line at y; returns the x after the last character. Stops at
    // `maxX` (exclusive) with the last character that fits.
    int drawText(int x, int y, std::string_view text, Color color, int maxX = 1 << 30);
    // The width of `text` in pixels.
    static int textWidth(std::string_view text) { return static_cast<int>(text.size()) * MonoFont::advance; }

    int width() const { return canvasWidth; }
    int height() const { return canvasHeight; }
    const std::vector<std::uint8_t>& pixels() const { return rgba; }
    Color at(int x, int y) const;

private:
    void blend(int x, int y, Color color, int coverage);

    int canvasWidth = 0;
    int canvasHeight = 0;
    std::vector<std::uint8_t> rgba;
};
