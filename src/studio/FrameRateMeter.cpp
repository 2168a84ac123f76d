/*
 * Counts frames in a window of at least one second; both frameShown and perSecond close it when it
 * has run out, so the rate falls to 0 even when frames stop.
 */
#include "studio/FrameRateMeter.h"

namespace {

constexpr std::int64_t second = 1000000;

}  // namespace

void FrameRateMeter::roll(std::int64_t wallMicroseconds)
{
    if (windowStart < 0) {
        windowStart = wallMicroseconds;
        return;
    }
    // Half of `elapsed` is added to round: 61 frames in 1020000 microseconds give 60, not 59.
    const std::int64_t elapsed = wallMicroseconds - windowStart;
    if (elapsed < second)
        return;
    // After more than one silent second the last one saw no frames at all.
    rate = elapsed < 2 * second ? static_cast<int>((framesInWindow * second + elapsed / 2) / elapsed) : 0;
    framesInWindow = 0;
    windowStart = wallMicroseconds;
}

void FrameRateMeter::frameShown(std::int64_t wallMicroseconds)
{
    roll(wallMicroseconds);
    ++framesInWindow;
}

int FrameRateMeter::perSecond(std::int64_t wallMicroseconds)
{
    roll(wallMicroseconds);
    return rate;
}

void FrameRateMeter::restart()
{
    windowStart = -1;
    framesInWindow = 0;
    rate = -1;
}
