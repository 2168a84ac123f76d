#pragma once

#include "gl/GlApi.h"

// Two counter-clockwise triangles covering clip space at z = 0, fed to vertex attribute 0.
// Construction leaves the vertex array bound; every full-screen pass binds quadBuffer and
// points attribute 0 at it again before it draws the six vertices.
class FullscreenQuad {
public:
    FullscreenQuad();
    ~FullscreenQuad();
    FullscreenQuad(const FullscreenQuad&) = delete;
    FullscreenQuad& operator=(const FullscreenQuad&) = delete;

    // Deletes the buffer, then the vertex array, and leaves both names 0, so that destruction
    // has nothing left to do: the demo's teardown deletes the quad before anything else.
    void release();

    GLuint quadVertexArray = 0;
    GLuint quadBuffer = 0;
};
