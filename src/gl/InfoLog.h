#pragma once

#include "gl/GlApi.h"

#include <vector>

// The info log OpenGL keeps for a shader object or a program, zero-terminated (a lone zero when
// the log is empty), ready to print or to throw.
std::vector<char> shaderInfoLog(GLuint shader);
std::vector<char> programInfoLog(GLuint program);
