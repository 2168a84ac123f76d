/*
 * Snaps frames to the song's rows or ticks by turning cell starts, counted in samples, into
 * frames. lineOf() does that conversion, nearestLine() and lineAfter() search the few cells around
 * a frame with it, and span() joins both into a loop. A cell length of 0 means no grid, and the
 * searches test for it before they divide.
 */
#include "studio/SongSnap.h"

#include "studio/FrameTimeline.h"

#include <algorithm>
#include <cstdlib>

void SongSnap::setSong(std::int64_t samplesPerRow, std::int64_t samplesPerTick)
{
    rowSamples = std::max<std::int64_t>(samplesPerRow, 0);
    tickSamples = std::max<std::int64_t>(samplesPerTick, 0);
}

void SongSnap::cycle()
{
    current = current == Mode::Rows ? Mode::Ticks : current == Mode::Ticks ? Mode::Off : Mode::Rows;
}

std::string SongSnap::modeName() const
{
    switch (current) {
    case Mode::Rows:
        return "rows";
    case Mode::Ticks:
        return "ticks";
    case Mode::Off:
        break;
    }
    return "off";
}

std::int64_t SongSnap::cellSamples() const
{
    switch (current) {
    case Mode::Rows:
        return rowSamples;
    case Mode::Ticks:
        return tickSamples;
    case Mode::Off:
        break;
    }
    return 0;
}

// Rounds up to the first frame not before the cell's start: with 800 samples a frame and cells of
// 1000, cell 1 gives (1000 + 799) / 800 = 2. The cap comes before the cast to int.
int SongSnap::lineOf(std::int64_t index) const
{
    const std::int64_t sample = index * cellSamples();
    return static_cast<int>(std::min<std::int64_t>((sample + samplesPerFrame - 1) / samplesPerFrame, displayedFrames));
}

int SongSnap::nearestLine(int frame) const
{
    const std::int64_t cell = cellSamples();
    if (cell <= 0)
        return frame;
    // The cell the frame's first sample lies in: its line or a neighbour's is the nearest (a line
    // is the first frame at or after its cell's start, so it may lie after the frame).
    const std::int64_t index = static_cast<std::int64_t>(frame) * samplesPerFrame / cell;
    // Begins with the earliest candidate and moves on only when strictly nearer, so a tie keeps
    // the earlier line: with lines at 0 and 2, frame 1 gives 0.
    int best = lineOf(std::max<std::int64_t>(index - 1, 0));
    for (std::int64_t candidate = index; candidate <= index + 1; ++candidate) {
        const int line = lineOf(candidate);
        if (std::abs(line - frame) < std::abs(best - frame))
            best = line;
    }
    return best;
}

int SongSnap::nearest(int frame) const
{
    return std::min(nearestLine(clampToShow(frame)), lastFrame);
}

int SongSnap::lineAfter(int frame) const
{
    const std::int64_t cell = cellSamples();
    if (cell <= 0)
        return std::min(frame + 1, displayedFrames);
    std::int64_t index = static_cast<std::int64_t>(std::max(frame, 0)) * samplesPerFrame / cell;
    // lineOf() never exceeds displayedFrames, so the second test is what ends the loop at the
    // show's end.
    while (lineOf(index) <= frame && lineOf(index) < displayedFrames)
        ++index;
    return std::max(lineOf(index), std::min(frame + 1, displayedFrames));
}

SongSnap::Span SongSnap::span(int first, int last) const
{
    const int low = clampToShow(std::min(first, last));
    const int high = clampToShow(std::max(first, last));
    if (cellSamples() <= 0)
        return {low, high};
    const int start = nearest(low);
    // nearestLine() rather than nearest(), as the end may be the line after the show's last frame.
    // With lines at 0 and 8, frames 1 to 2 snap to 0 at both ends, and lineAfter() widens them to
    // 0 to 7.
    int end = nearestLine(high + 1);  // the line after the last frame
    if (end <= start)
        end = lineAfter(start);
    return {start, end - 1};
}
