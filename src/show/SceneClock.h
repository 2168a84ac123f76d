#pragma once

#include "show/Timeline.h"

// The show's frame-counted clock: frame 0 at 0.0, and each next frame at the clock plus
// clockStep, added up as a double frame after frame. So it drifts from frame * clockStep in the
// last digits, exactly as the show has always counted: 800 additions give 19.99999999999993,
// which keeps frame 800 in scene 1.
class SceneClock {
public:
    int frame() const { return currentFrame; }
    double value() const { return clock; }
    Scene scene() const { return sceneAt(clock); }

    // On to the next frame.
    void advance()
    {
        ++currentFrame;
        clock += clockStep;
    }

private:
    int currentFrame = 0;
    double clock = 0.0;
};
