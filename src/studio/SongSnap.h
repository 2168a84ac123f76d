#pragma once

#include <cstdint>
#include <string>

// The song's grid as frames, for the marks and the scrubs that snap to it: the first frame at or
// after the start of each row (or each tick, the finer setting), frame 0 and the frame after the
// show's last counted as lines too. Off, every frame is a line.
class SongSnap {
public:
    enum class Mode { Rows, Ticks, Off };

    // Row and tick lengths in samples, as the song in use says them; 0 (no song) snaps nothing.
    void setSong(std::int64_t samplesPerRow, std::int64_t samplesPerTick);
    void setMode(Mode next) { current = next; }
    // Rows, then ticks, then off, then rows again.
    void cycle();
    Mode mode() const { return current; }
    // "rows", "ticks" or "off", for messages.
    std::string modeName() const;

    // The line nearest to `frame` (the earlier one when both are as near), within the show.
    int nearest(int frame) const;
    // The first line after `frame`.
    int lineAfter(int frame) const;

    struct Span {
        int first;
        int last;
    };
    // The frames between the lines nearest to `first` and to `last + 1`, at least one cell: the
    // loop a pair of marks means once snapped. Ends in order.
    Span span(int first, int last) const;

private:
    std::int64_t cellSamples() const;
    // The line nearest to `frame` within 0 ... the frame after the show's last.
    int nearestLine(int frame) const;
    // The first frame at or after the start of cell `index`.
    int lineOf(std::int64_t index) const;

    Mode current = Mode::Rows;
    std::int64_t rowSamples = 0;
    std::int64_t tickSamples = 0;
};
