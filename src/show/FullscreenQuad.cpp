/*
 * Uploads the six vertices of a full-screen quad once and owns the GL buffer and vertex array that
 * hold them.
 */
#include "show/FullscreenQuad.h"

namespace {

const GLfloat quadVertices[6 * 3] = {
    -1.0f, -1.0f, 0.0f,
    1.0f, -1.0f, 0.0f,
    -1.0f, 1.0f, 0.0f,
    -1.0f, 1.0f, 0.0f,
    1.0f, -1.0f, 0.0f,
    1.0f, 1.0f, 0.0f,
};

}  // namespace

FullscreenQuad::FullscreenQuad()
{
    glGenVertexArrays(1, &quadVertexArray);
    // The array must be bound before the attribute calls below, because it records them.
    glBindVertexArray(quadVertexArray);
    glGenBuffers(1, &quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quadVertices), quadVertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    // Stride 0 means tightly packed, and the null pointer is offset 0 in the bound buffer.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
}

FullscreenQuad::~FullscreenQuad()
{
    release();
}

void FullscreenQuad::release()
{
    if (quadBuffer != 0)
        glDeleteBuffers(1, &quadBuffer);
    if (quadVertexArray != 0)
        glDeleteVertexArrays(1, &quadVertexArray);
    quadBuffer = 0;
    quadVertexArray = 0;
}
