/*
 * Makes a framebuffer from a colour and a depth renderbuffer and manages the lifetime of all three
 * names. Construction leaves the caller's framebuffer binding as it was, and either yields a
 * complete framebuffer or throws. The destructor, move assignment and the failing constructor
 * share release, which skips zero names.
 */
#include "gl/OffscreenFramebuffer.h"

#include <string>
#include <utility>

namespace {

// Leaves no renderbuffer bound, whatever was bound before.
GLuint makeRenderbuffer(GLenum format, int width, int height)
{
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return name;
}

}  // namespace

OffscreenFramebuffer::OffscreenFramebuffer(int width, int height) : width(width), height(height)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    colour = makeRenderbuffer(GL_RGBA8, width, height);
    depth = makeRenderbuffer(GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The binding is put back before the status is judged, so it is restored on the failure path
    // too.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // A constructor that throws gets no destructor call, so the names must be deleted here.
        release();
        throw OffscreenFramebufferError("the driver cannot make a " + std::to_string(width) + " x " +
                                        std::to_string(height) + " off-screen framebuffer (status " +
                                        std::to_string(status) + ")");
    }
}

OffscreenFramebuffer::~OffscreenFramebuffer()
{
    release();
}

OffscreenFramebuffer::OffscreenFramebuffer(OffscreenFramebuffer&& other) noexcept
    : width(other.width),
      height(other.height),
      framebuffer(std::exchange(other.framebuffer, 0)),
      colour(std::exchange(other.colour, 0)),
      depth(std::exchange(other.depth, 0))
{
}

OffscreenFramebuffer& OffscreenFramebuffer::operator=(OffscreenFramebuffer&& other) noexcept
{
    if (this != &other) {
        // The old names go first, as overwriting them would leak them. The self-assignment check
        // keeps this from deleting the very names about to be taken.
        release();
        width = other.width;
        height = other.height;
        framebuffer = std::exchange(other.framebuffer, 0);
        colour = std::exchange(other.colour, 0);
        depth = std::exchange(other.depth, 0);
    }
    return *this;
}

void OffscreenFramebuffer::release()
{
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    if (depth != 0)
        glDeleteRenderbuffers(1, &depth);
    if (colour != 0)
        glDeleteRenderbuffers(1, &colour);
    // Zeros make a second release harmless.
    framebuffer = depth = colour = 0;
}
