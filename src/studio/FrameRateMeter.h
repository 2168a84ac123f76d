#pragma once

#include <cstdint>

// Frames shown per second, counted over whole seconds of wall time. A second without a frame
// (paused) reads 0.
class FrameRateMeter {
public:
    void frameShown(std::int64_t wallMicroseconds);
    // The rate over the last full second before `wallMicroseconds`.
    int perSecond(std::int64_t wallMicroseconds);

private:
    void roll(std::int64_t wallMicroseconds);

    std::int64_t windowStart = -1;
    int framesInWindow = 0;
    int rate = 0;
};
