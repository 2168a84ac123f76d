#pragma once

// The show runs on a frame-counted clock: 0.0 on the first frame, plus clockStep after every
// displayed frame, never compared with wall-clock time. Each scene lasts 20 clock units.
enum class Scene { Metaballs, Life, Torus, End };

inline constexpr double clockStep = 0.025;
inline constexpr double sceneLength = 20.0;

// Repeated addition of clockStep reaches 19.99999999999993 after 800 steps, so the first scene
// gets one frame more than the others.
inline constexpr int metaballsFrames = 801;
inline constexpr int lifeFrames = 800;
inline constexpr int torusFrames = 800;
inline constexpr int displayedFrames = metaballsFrames + lifeFrames + torusFrames;

Scene sceneAt(double clock);

// The pixelizer's two ramps in scene 1, each clamped to 0..1: the image burns in from clock 12
// to 16, the pixels from 19 to 20.
float imageBurnAt(double clock);
float pixelBurnAt(double clock);
