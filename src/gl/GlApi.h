#pragma once

// The OpenGL entry points for the code both platforms share: GLEW on the desktop, the OpenGL
// ES 3.0 headers (WebGL2) in the browser. Only calls both offer belong in shared code.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif
