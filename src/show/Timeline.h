#pragma once

#include "show/ShowNumbers.h"

// The show runs on a frame-counted clock (see ShowNumbers.h); the scene is chosen from the
// clock alone.
enum class Scene { Metaballs, Life, Torus, End };

Scene sceneAt(double clock);

// The pixelizer's two ramps in scene 1, each clamped to 0..1: the image burns in from clock 12
// to 16, the pixels from 19 to 20.
float imageBurnAt(double clock);
float pixelBurnAt(double clock);
