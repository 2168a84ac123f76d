#include "studio/StatusLine.h"

#include "show/ShowNumbers.h"
#include "studio/FrameTimeline.h"
#include "studio/OverlayContent.h"
#include "studio/OverlayPalette.h"
#include "studio/StudioTitle.h"

#include <algorithm>
#include <cstdio>

namespace {

using Color = OverlayCanvas::Color;

constexpr Color backing{0, 0, 0, 235};
constexpr Color plain = overlayPalette::text;
constexpr Color dim = overlayPalette::dimText;
constexpr Color playing{120, 235, 120, 255};
constexpr Color paused = overlayPalette::highlight;
constexpr Color looping = overlayPalette::accent;
constexpr Color failing{255, 110, 100, 255};
constexpr Color warning{255, 175, 80, 255};
constexpr int gap = 2 * MonoFont::advance;  // between parts
constexpr std::size_t filesNamed = 6;       // failing files named one by one; the rest counted

}  // namespace

SongPosition songPositionAt(int frame, std::int64_t samplesPerTick, int rowCount)
{
    if (samplesPerTick <= 0 || rowCount <= 0)
        return {};
    const std::int64_t ticks = static_cast<std::int64_t>(frame) * samplesPerFrame / samplesPerTick;
    SongPosition position{static_cast<int>(ticks / ticksPerRow), static_cast<int>(ticks % ticksPerRow)};
    if (frame == lastFrame && position.row == rowCount)
        return {rowCount - 1, ticksPerRow - 1};
    if (position.row >= rowCount)
        return {};
    return position;
}

void StatusLine::add(std::string_view text, Color color)
{
    if (partCount < maxParts)
        parts[partCount++] = {text, color};
}

void StatusLine::compose(const OverlayContent& content)
{
    const ShowPlace& place = content.place;
    partCount = 0;
    add(place.paused ? "PAUSED" : "PLAYING", place.paused ? paused : playing);
    std::snprintf(frameText, sizeof frameText, "frame %d", place.frame);
    add(frameText, plain);
    std::snprintf(timeText, sizeof timeText, "%.2f s", static_cast<double>(microsecondsAtFrame(place.frame)) / 1e6);
    add(timeText, plain);
    if (place.song.row >= 0)
        std::snprintf(rowText, sizeof rowText, "row %d tick %d", place.song.row, place.song.tick);
    else
        std::snprintf(rowText, sizeof rowText, "row - (past the song)");
    add(rowText, plain);
    add(sceneName(sceneOfFrame(place.frame)), plain);
    if (place.looping) {
        std::snprintf(loopText, sizeof loopText, "LOOP %d-%d", place.loopFirst, place.loopLast);
        add(loopText, looping);
    } else if (place.loopRangeSet) {
        std::snprintf(loopText, sizeof loopText, "loop off (range %d-%d)", place.loopFirst, place.loopLast);
        add(loopText, dim);
    } else {
        add("loop off", dim);
    }
    std::snprintf(snapText, sizeof snapText, "snap %s", content.snapping.c_str());
    add(snapText, dim);
    if (!place.paused && place.framesPerSecond >= 0) {
        std::snprintf(rateText, sizeof rateText, "%d fps", place.framesPerSecond);
        add(rateText, dim);
    }
    if (!content.failingFiles.empty()) {
        add("FAILING", failing);
        const std::size_t named = std::min(content.failingFiles.size(), filesNamed);
        for (std::size_t file = 0; file < named; ++file)
            add(content.failingFiles[file], failing);
        if (content.failingFiles.size() > named) {
            std::snprintf(moreFilesText, sizeof moreFilesText, "and %zu more", content.failingFiles.size() - named);
            add(moreFilesText, failing);
        }
    }
    if (content.songWarnings > 0) {
        std::snprintf(warningsText, sizeof warningsText, "song: %d warning%s", content.songWarnings,
                      content.songWarnings == 1 ? "" : "s");
        add(warningsText, warning);
    }
    add(content.helpShown ? "F1 closes help" : "F1 help", dim);
}

template <typename Place>
int StatusLine::layOut(int width, Place&& place) const
{
    int x = padding;
    int line = 0;
    for (std::size_t index = 0; index < partCount; ++index) {
        const Part& part = parts[index];
        const int partWidth = OverlayCanvas::textWidth(part.text);
        if (x > padding && x + partWidth > width - padding) {
            x = padding;
            ++line;
        }
        place(part, x, line);
        x += partWidth + gap;
    }
    return line + 1;
}

int StatusLine::height(int width) const
{
    const int lines = layOut(width, [](const Part&, int, int) {});
    return lines * MonoFont::lineHeight + 2 * padding;
}

void StatusLine::paint(OverlayCanvas& canvas, int bottom) const
{
    const int top = bottom - height(canvas.width());
    canvas.fillRect(0, top, canvas.width(), bottom - top, backing);
    layOut(canvas.width(), [&](const Part& part, int x, int line) {
        canvas.drawText(x, top + padding + line * MonoFont::lineHeight, part.text, part.color,
                        canvas.width() - padding);
    });
}

std::string StatusLine::text() const
{
    std::string joined;
    for (std::size_t index = 0; index < partCount; ++index)
        joined += (index == 0 ? "" : "  ") + std::string(parts[index].text);
    return joined;
}
