/*
 * Reads the framebuffer straight into client memory, waiting for the pixels, then copies them row
 * by row in reverse order into a second buffer. The returned reference shows the newest picture,
 * since each call overwrites it.
 */
#include "capture/FrameReader.h"

#include <algorithm>

FrameReader::FrameReader(int width, int height)
    : width(width), height(height),
      bottomUp(static_cast<size_t>(width) * height * 4), upright(bottomUp.size())
{
}

const std::vector<std::uint8_t>& FrameReader::readUpright()
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        // With height 720, row 0 comes from source row 719.
        const auto source = bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes * (height - 1 - row));
        std::copy(source, source + static_cast<std::ptrdiff_t>(rowBytes),
                  upright.begin() + static_cast<std::ptrdiff_t>(rowBytes * row));
    }
    return upright;
}
