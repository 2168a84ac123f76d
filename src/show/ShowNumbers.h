#pragma once

// The show's numbers, for every program of the build. The Python scripts (the score, the
// measuring aids) read the same numbers from tools/show_numbers.py; ShowNumbersTest compares the
// two, so change both together.

// The frames: drawn at this size whatever the window's, shown at this rate.
inline constexpr int frameWidth = 1280;
inline constexpr int frameHeight = 720;
inline constexpr int framesPerSecond = 50;

// The soundtrack: mono, at this rate. Frame n is heard from sample n * samplesPerFrame on.
inline constexpr int samplesPerSecond = 44100;
inline constexpr int samplesPerFrame = samplesPerSecond / framesPerSecond;
static_assert(samplesPerFrame * framesPerSecond == samplesPerSecond, "a frame must last a whole number of samples");

// The song's rows are ticksPerRow ticks of samplesPerTick samples: the synthesizer cuts
// 15 / tempo seconds per tick, truncated to whole samples, and the song plays at 240 rows a
// minute.
inline constexpr int songTempo = 240;
inline constexpr int ticksPerRow = 16;
inline constexpr int samplesPerTick = static_cast<int>(15.0 / songTempo * samplesPerSecond);

// The scene clock: 0.0 on the first frame, plus clockStep after every displayed frame, never
// compared with wall-clock time. Each scene lasts sceneLength clock units.
inline constexpr double clockStep = 0.025;
inline constexpr double sceneLength = 20.0;

// Repeated addition of clockStep reaches 19.99999999999993 after 800 steps, so the first scene
// gets one frame more than the others: frames 0-800, 801-1600, 1601-2400.
inline constexpr int metaballsFrames = 801;
inline constexpr int lifeFrames = 800;
inline constexpr int torusFrames = 800;
inline constexpr int displayedFrames = metaballsFrames + lifeFrames + torusFrames;
inline constexpr int lifeFirstFrame = metaballsFrames;
inline constexpr int torusFirstFrame = lifeFirstFrame + lifeFrames;
inline constexpr int lastFrame = displayedFrames - 1;
