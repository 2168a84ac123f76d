#pragma once

#include <cstdint>

// Frames shown per second, counted over whole seconds of wall time. A second without a frame
// reads 0; before a whole second has been counted (at start, or after a restart) the rate is not
// known.
class FrameRateMeter {
public:
    void frameShown(std::int64_t wallMicroseconds);
    // The rate over the last full second before `wallMicroseconds`; -1 while not known.
    int perSecond(std::int64_t wallMicroseconds);
    // Counts afresh from the next frame: a second that was partly paused tells nothing.
    void restart();

private:
    void roll(std::int64_t wallMicroseconds);

    std::int64_t windowStart = -1;
    int framesInWindow = 0;
    int rate = -1;
};
