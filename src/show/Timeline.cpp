/*
 * Derives the scene and both burn ramps from the clock value alone, keeping no state.
 */
#include "show/Timeline.h"

namespace {

float clampedToUnit(double value)
{
    const float f = static_cast<float>(value);
    if (f < 0.0f)
        return 0.0f;
    if (f > 1.0f)
        return 1.0f;
    return f;
}

}  // namespace

Scene sceneAt(double clock)
{
    // A boundary belongs to the later scene: exactly 20.0 is already Life.
    if (clock < sceneLength)
        return Scene::Metaballs;
    if (clock < 2 * sceneLength)
        return Scene::Life;
    if (clock < 3 * sceneLength)
        return Scene::Torus;
    return Scene::End;
}

float imageBurnAt(double clock)
{
    // Clock 14 gives (-6 + 8) * 0.25 = 0.5.
    return clampedToUnit(((clock - 20.0) + 8.0) * 0.25);
}

float pixelBurnAt(double clock)
{
    return clampedToUnit((clock - 20.0) + 1.0);
}
