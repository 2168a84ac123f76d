/*
 * Turns a frame number into a due time on a steady clock and sleeps until then. The start time is
 * fixed once, by start or by the first waitForFrame, and each due time is computed from it alone,
 * so a late frame does not shift the ones after it.
 */
#include "app/FramePacer.h"

#include <thread>

namespace {

class SteadyClock : public FramePacer::Clock {
public:
    FramePacer::TimePoint now() override { return std::chrono::steady_clock::now(); }
    void sleepUntil(FramePacer::TimePoint time) override { std::this_thread::sleep_until(time); }
};

}  // namespace

FramePacer::Clock& FramePacer::steadyClock()
{
    static SteadyClock clock;
    return clock;
}

FramePacer::FramePacer(Clock& clock, unsigned int framesPerSecond) : clock(clock), framesPerSecond(framesPerSecond) {}

void FramePacer::start()
{
    startTime = clock.now();
    running = true;
}

// Whole nanoseconds from the start, never a sum of per-frame steps, so nothing drifts.
std::chrono::nanoseconds FramePacer::sinceStart(long frame) const
{
    // Multiplies before dividing to keep the fraction: frame 75 at 50 per second gives
    // 1,500,000,000 ns. framesPerSecond must not be 0.
    return std::chrono::nanoseconds(static_cast<long long>(frame) * 1'000'000'000LL / framesPerSecond);
}

FramePacer::TimePoint FramePacer::dueTime(long frame) const
{
    return startTime + sinceStart(frame);
}

void FramePacer::waitForFrame(long frame)
{
    if (!running) {
        // Back-dates the start so that this frame is due now: asked first for frame 100 at 50 per
        // second, the start lies 2 s back and frame 101 is due in 20 ms.
        startTime = clock.now() - sinceStart(frame);
        running = true;
        return;
    }
    const TimePoint due = dueTime(frame);
    if (clock.now() < due)
        clock.sleepUntil(due);
}
