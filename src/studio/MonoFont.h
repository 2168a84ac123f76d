#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A monospaced font rendered once, at one size, into 8-bit coverage bitmaps for the printable
// ASCII characters; anything else is drawn as '?'. Read with FreeType from the first font file
// found: $DEMO_STUDIO_FONT, then DejaVu Sans Mono and Liberation Mono where Debian installs them.
// Without one, loaded() is false and the glyphs are empty.
class MonoFont {
public:
    struct Glyph {
        int width = 0;
        int height = 0;
        int left = 0;  // from the pen position
        int top = 0;   // from the baseline, upwards
        std::vector<std::uint8_t> coverage;
    };

    explicit MonoFont(int pixelHeight);

    bool loaded() const { return found; }
    const std::string& file() const { return path; }
    const Glyph& glyph(char c) const;

    int advance = 8;      // pixels from one character to the next
    int ascent = 11;      // baseline below the top of a line
    int lineHeight = 16;

private:
    bool found = false;
    std::string path;
    std::array<Glyph, 95> glyphs{};  // ' ' to '~'
};
