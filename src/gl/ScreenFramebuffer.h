#pragma once

#include "gl/GlApi.h"

// The framebuffer that stands for the window in the passes that draw the finished picture: 0,
// the window's own, unless the window is not 1280 x 720. Then app/FramePresenter puts an
// off-screen 1280 x 720 framebuffer in its place and shows that, scaled, in the window.
// Main thread only, like every GL call.
GLuint screenFramebuffer();
void setScreenFramebuffer(GLuint framebuffer);
