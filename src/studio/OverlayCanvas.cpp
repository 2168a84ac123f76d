/*
 * Keeps a byte buffer of premultiplied RGBA pixels and draws rectangles and text into it.
 * drawText() goes pixel by pixel through blend(), which clips, while fillRect() clips once and
 * then runs the same arithmetic over whole rows. resize() must come before drawing, as a new
 * canvas has no pixels and everything is clipped away.
 */
#include "studio/OverlayCanvas.h"

#include <algorithm>
#include <cstddef>

void OverlayCanvas::resize(int width, int height)
{
    canvasWidth = std::max(width, 0);
    canvasHeight = std::max(height, 0);
    // Does not clear: after a change of width the old bytes sit at other positions.
    rgba.resize(static_cast<std::size_t>(canvasWidth) * canvasHeight * 4);
}

void OverlayCanvas::clear()
{
    std::fill(rgba.begin(), rgba.end(), std::uint8_t{0});
}

void OverlayCanvas::clearRows(int top, int bottom)
{
    const auto rowBytes = static_cast<std::ptrdiff_t>(canvasWidth) * 4;
    top = std::clamp(top, 0, canvasHeight);
    // The lower limit `top` makes a reversed range empty: rows 10 to 4 clear nothing.
    bottom = std::clamp(bottom, top, canvasHeight);
    std::fill(rgba.begin() + top * rowBytes, rgba.begin() + bottom * rowBytes, std::uint8_t{0});
}

// Source over destination, both premultiplied; `coverage` 0..255 scales the source.
void OverlayCanvas::blend(int x, int y, Color color, int coverage)
{
    if (x < 0 || y < 0 || x >= canvasWidth || y >= canvasHeight || coverage == 0)
        return;
    std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * canvasWidth + x) * 4];
    const int alpha = color.a * coverage / 255;
    const std::uint8_t source[4] = {color.r, color.g, color.b, 255};
    for (int channel = 0; channel < 4; ++channel) {
        // White at alpha 128 over an opaque white pixel gives 128 + 255 * 127 / 255 = 255 in each
        // channel, so the sum still fits a byte.
        const int premultiplied = source[channel] * alpha / 255;
        pixel[channel] = static_cast<std::uint8_t>(premultiplied + pixel[channel] * (255 - alpha) / 255);
    }
}

// Source over destination as blend() does, the source worked out once for the whole rectangle.
void OverlayCanvas::fillRect(int x, int y, int width, int height, Color color)
{
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + width, canvasWidth);
    const int y1 = std::min(y + height, canvasHeight);
    // Only the width needs this test; with no rows left the loop below does not run.
    if (x0 >= x1 || color.a == 0)
        return;
    const int alpha = color.a;
    const int keep = 255 - alpha;
    const std::uint8_t source[4] = {static_cast<std::uint8_t>(color.r * alpha / 255),
                                    static_cast<std::uint8_t>(color.g * alpha / 255),
                                    static_cast<std::uint8_t>(color.b * alpha / 255), static_cast<std::uint8_t>(alpha)};
    for (int row = y0; row < y1; ++row) {
        std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(row) * canvasWidth + x0) * 4];
        for (int column = x0; column < x1; ++column, pixel += 4)
            for (int channel = 0; channel < 4; ++channel)
                pixel[channel] = static_cast<std::uint8_t>(source[channel] + pixel[channel] * keep / 255);
    }
}

int OverlayCanvas::drawText(int x, int y, std::string_view text, Color color, int maxX)
{
    for (const char c : text) {
        // A character is drawn up to `maxX` whole or not at all: from x 8 with a maxX of 30 two
        // fit, and 24 is returned.
        if (x + MonoFont::advance > maxX)
            break;
        for (int row = 0; row < MonoFont::lineHeight; ++row)
            for (int column = 0; column < MonoFont::advance; ++column)
                if (MonoFont::lit(c, column, row))
                    blend(x + column, y + row, color, 255);
        x += MonoFont::advance;
    }
    return x;
}

OverlayCanvas::Color OverlayCanvas::at(int x, int y) const
{
    // Not clipped: x and y must lie inside the canvas.
    const std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * canvasWidth + x) * 4];
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}
