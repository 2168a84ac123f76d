/*
 * Keeps one framebuffer name for the whole process, 0 until set.
 */
#include "gl/ScreenFramebuffer.h"

namespace {

GLuint currentScreenFramebuffer = 0;

}  // namespace

GLuint screenFramebuffer()
{
    return currentScreenFramebuffer;
}

void setScreenFramebuffer(GLuint framebuffer)
{
    currentScreenFramebuffer = framebuffer;
}
