#pragma once

#include "show/Timeline.h"

#include <cstdint>

// The show's frames as the studio addresses them, 0 to lastFrame, each with the clock value the
// demo draws it with and its place in the music: frame n is heard n / 50 s after the music starts.
inline constexpr std::int64_t microsecondsPerFrame = 1000000 / framesPerSecond;

// The last frame of scene 1, whose 32 x 32 metaballs picture is the automaton's first generation;
// frame n of scenes 2 and 3 shows generation n - lifeSeedFrame.
inline constexpr int lifeSeedFrame = lifeFirstFrame - 1;

// The clock of `frame` exactly as the demo reaches it: 0.0 plus clockStep added `frame` times,
// which drifts from frame * clockStep in the last digits. `frame` within 0 .. lastFrame + 1.
double clockAtFrame(int frame);

Scene sceneOfFrame(int frame);
int sceneFirstFrame(Scene scene);
int sceneLastFrame(Scene scene);

int clampToShow(int frame);

// The frame the music has reached after `microseconds` of it: frame n from n / 50 s on. The sound
// library reports its position through single-precision seconds, a few microseconds off at the
// end of the show, so a position that close below a frame's start counts as that frame.
// Negative positions give frame 0; there is no upper bound (past the end means past lastFrame).
int frameAtMicroseconds(std::int64_t microseconds);
std::int64_t microsecondsAtFrame(int frame);
