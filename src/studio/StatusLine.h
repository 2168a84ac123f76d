#pragma once

#include "studio/OverlayCanvas.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct OverlayContent;

// Where the song is at a frame: its row (counted from 0, -1 past the song's end) and the tick in
// that row. The last frame starts a few samples after the song's last one and still belongs to
// its last row.
struct SongPosition {
    int row = -1;
    int tick = 0;
    bool operator==(const SongPosition&) const = default;
};
SongPosition songPositionAt(int frame, std::int64_t samplesPerTick, int rowCount);

// The line along the bottom of the window (above the timeline when that is shown) that says
// where the show is and what is wrong, so that a full-screen window needs no title bar:
// "PAUSED  frame 1234  24.68 s  row 26 tick 3  scene 2 Life  LOOP 801-1600  FAILING
// src/FS_Life.glsl  song: 2 warnings  F1 help". Parts that do not fit go on to a line above;
// the backing is nearly opaque, so that bright cells do not show through. Composing and painting
// allocate nothing.
class StatusLine {
public:
    static constexpr int padding = 4;  // around the text

    // Takes the text from `content` (its strings must outlive the next paint).
    void compose(const OverlayContent& content);
    // The height the line takes in a window `width` pixels wide.
    int height(int width) const;
    // Paints it across the canvas, its bottom edge at `bottom`.
    void paint(OverlayCanvas& canvas, int bottom) const;
    // The parts joined by two spaces, as painted on one line.
    std::string text() const;

private:
    struct Part {
        std::string_view text;
        OverlayCanvas::Color color;
    };
    // Calls place(part, x, line) for every part as it is laid out in `width` pixels; returns the
    // number of lines.
    template <typename Place>
    int layOut(int width, Place&& place) const;
    void add(std::string_view text, OverlayCanvas::Color color);

    static constexpr std::size_t maxParts = 24;
    std::array<Part, maxParts> parts{};
    std::size_t partCount = 0;
    char frameText[24] = {};
    char timeText[24] = {};
    char rowText[32] = {};
    char loopText[48] = {};
    char rateText[24] = {};
    char snapText[24] = {};
    char warningsText[40] = {};
    char moreFilesText[32] = {};
};
