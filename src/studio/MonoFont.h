#pragma once

#include <cstdint>

// The studio's text face: 8 x 16 pixel cells, one bit a pixel, for the printable ASCII
// characters; anything else is drawn as '?'. Drawn for the studio and held in the program, so
// the overlay reads the same everywhere and needs no font files.
class MonoFont {
public:
    static constexpr int advance = 8;      // pixels from one character to the next
    static constexpr int lineHeight = 16;  // pixels from one line to the next
    static constexpr int ascent = 13;      // baseline below the top of a line

    // Row `row` (0 at the top of the cell) of `c`'s pixels, the leftmost in the highest bit.
    static std::uint8_t row(char c, int row);
    // Whether `c` has a pixel at column `x` (0 at the left) of row `y`.
    static bool lit(char c, int x, int y) { return (row(c, y) & (0x80u >> x)) != 0; }
};
