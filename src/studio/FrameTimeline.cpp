/*
 * Converts between frame numbers, clock values, scenes and microseconds of music. Clock values
 * come from a table built once by stepping a SceneClock, and the scene of a frame is derived from
 * that table.
 */
#include "studio/FrameTimeline.h"

#include "show/SceneClock.h"

#include <algorithm>
#include <array>

namespace {

// Up to one sample (22.7 microseconds) of the sound library's rounding, and then some.
constexpr std::int64_t positionTolerance = 50;

// Each value is stored before the clock advances, so entry 0 is the start value; the extra entry
// is the clock just after the last frame.
std::array<double, displayedFrames + 1> accumulatedClocks()
{
    std::array<double, displayedFrames + 1> clocks{};
    SceneClock clock;
    for (double& value : clocks) {
        value = clock.value();
        clock.advance();
    }
    return clocks;
}

}  // namespace

double clockAtFrame(int frame)
{
    static const std::array<double, displayedFrames + 1> clocks = accumulatedClocks();
    return clocks[static_cast<std::size_t>(std::clamp(frame, 0, displayedFrames))];
}

Scene sceneOfFrame(int frame)
{
    return sceneAt(clockAtFrame(frame));
}

int sceneFirstFrame(Scene scene)
{
    switch (scene) {
    case Scene::Metaballs:
        return 0;
    case Scene::Life:
        return metaballsFrames;
    case Scene::Torus:
        return metaballsFrames + lifeFrames;
    case Scene::End:
        // End has no frames of its own and starts just past the last one.
        break;
    }
    return displayedFrames;
}

int sceneLastFrame(Scene scene)
{
    switch (scene) {
    case Scene::Metaballs:
        return metaballsFrames - 1;
    case Scene::Life:
        return metaballsFrames + lifeFrames - 1;
    case Scene::Torus:
    case Scene::End:
        break;
    }
    return lastFrame;
}

int clampToShow(int frame)
{
    return std::clamp(frame, 0, lastFrame);
}

int frameAtMicroseconds(std::int64_t microseconds)
{
    if (microseconds <= 0)
        return 0;
    // At 20000 microseconds a frame, 39960 counts as frame 2 (40010 / 20000), while 39940 is still
    // frame 1.
    const std::int64_t frame = (microseconds + positionTolerance) / microsecondsPerFrame;
    // The cap keeps the cast within int and still lies far past the end.
    return static_cast<int>(std::min<std::int64_t>(frame, displayedFrames * 1000));
}

std::int64_t microsecondsAtFrame(int frame)
{
    return static_cast<std::int64_t>(frame) * microsecondsPerFrame;
}
