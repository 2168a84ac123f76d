/*
 * Renders the printable ASCII characters into coverage bitmaps with FreeType, using the first
 * candidate font that opens. The constructor does the rendering: it copies metrics and bitmaps
 * out, and sets `found` only when it reaches its end. glyph() then serves from that table without
 * FreeType.
 */
#include "studio/MonoFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>

namespace {

// In order of preference: a non-empty DEMO_STUDIO_FONT goes ahead of the system paths.
std::vector<std::string> candidateFiles()
{
    std::vector<std::string> files;
    if (const char* chosen = std::getenv("DEMO_STUDIO_FONT"); chosen != nullptr && *chosen != '\0')
        files.emplace_back(chosen);
    files.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    files.emplace_back("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf");
    files.emplace_back("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf");
    return files;
}

// The library and face for the time of the rendering only.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeFace()
    {
        // The face belongs to the library, so it goes first; the null checks cover the
        // constructor's early returns.
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

}  // namespace

MonoFont::MonoFont(int pixelHeight)
{
    FreeTypeFace freeType;
    if (FT_Init_FreeType(&freeType.library) != 0)
        return;
    for (const std::string& candidate : candidateFiles()) {
        if (std::filesystem::exists(candidate) && FT_New_Face(freeType.library, candidate.c_str(), 0, &freeType.face) == 0) {
            path = candidate;
            break;
        }
    }
    if (freeType.face == nullptr || FT_Set_Pixel_Sizes(freeType.face, 0, static_cast<FT_UInt>(pixelHeight)) != 0)
        return;
    const FT_Size_Metrics& metrics = freeType.face->size->metrics;
    // FreeType gives these in 64ths of a pixel: 832 >> 6 is 13.
    ascent = static_cast<int>(metrics.ascender >> 6);
    lineHeight = static_cast<int>(metrics.height >> 6);
    for (char c = ' '; c <= '~'; ++c) {
        if (FT_Load_Char(freeType.face, static_cast<FT_ULong>(c), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = freeType.face->glyph;
        Glyph& glyph = glyphs[static_cast<std::size_t>(c - ' ')];
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.height = static_cast<int>(slot->bitmap.rows);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
        // `pitch` is the step between source rows, which may exceed the width; the copy is packed.
        // It is needed because the next load reuses the slot.
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column)
                glyph.coverage[static_cast<std::size_t>(row * glyph.width + column)] =
                    slot->bitmap.buffer[row * slot->bitmap.pitch + column];
        if (c == 'M')
            advance = static_cast<int>(slot->advance.x >> 6);
    }
    found = true;
}

const MonoFont::Glyph& MonoFont::glyph(char c) const
{
    // Keeps the index within the table; each byte of a multi-byte UTF-8 character becomes its own
    // '?'.
    if (c < ' ' || c > '~')
        c = '?';
    return glyphs[static_cast<std::size_t>(c - ' ')];
}
