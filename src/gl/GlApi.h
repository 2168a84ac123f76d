#pragma once

// The OpenGL entry points for the code both platforms share: GLEW on the desktop, the OpenGL
// ES 3.0 headers (WebGL2) in the browser. Only calls both offer belong in shared code.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif

// Makes level 0 of `texture` colour attachment 0 of the framebuffer bound to GL_FRAMEBUFFER.
// WebGL2 has only the form that names the texture's target.
inline void attachColourTexture(GLuint texture)
{
#ifdef __EMSCRIPTEN__
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
#else
    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture, 0);
#endif
}
