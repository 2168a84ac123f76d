#pragma once

#include "app/FramePacer.h"

// A pacer clock that never waits: each wait moves its time on to the moment waited for, so that
// the demo's own loop runs as fast as the machine draws and no test depends on its speed.
class InstantPacerClock : public FramePacer::Clock {
public:
    FramePacer::TimePoint now() override { return current; }
    void sleepUntil(FramePacer::TimePoint time) override
    {
        if (time > current)
            current = time;
    }

private:
    FramePacer::TimePoint current{};
};
