// The alpha the wide metaballs picture carries in every texel it draws: the block of 40-pixel
// cells drawn and the scene clock, as the bits of a float of 2 or more (the pixelizer reads it
// from the centre texel). Corners in cells: x0 0-16, y0 0-9, x1 17-32, y1 10-18.
#pragma once

#include <cstdint>
#include <cstring>

struct CellBlock {
    int x0, y0, x1, y1;
};

struct FrameCode {
    CellBlock block;
    float clock;  // in steps of 1/800
};

inline float codeOf(const CellBlock& block, float clock)
{
    const auto cells = static_cast<std::uint32_t>(block.x0 + 17 * (block.y0 + 10 * ((block.x1 - 17) + 16 * (block.y1 - 10))));
    const auto steps = static_cast<std::uint32_t>(clock * 800.0f + 0.5f);
    const std::uint32_t bits = 0x40000000u | (steps << 15) | cells;
    float code = 0.0f;
    std::memcpy(&code, &bits, sizeof code);
    return code;
}

inline FrameCode decodedFrame(float code)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &code, sizeof bits);
    const std::uint32_t cells = bits & 0x7fffu;
    const CellBlock block{static_cast<int>(cells % 17), static_cast<int>(cells / 17 % 10),
                          static_cast<int>(cells / 170 % 16 + 17), static_cast<int>(cells / 2720 + 10)};
    return {block, static_cast<float>((bits >> 15) & 0x3fffu) / 800.0f};
}
