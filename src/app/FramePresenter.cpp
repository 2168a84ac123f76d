/*
 * Works out once where the frame lands in the window, then has each present call copy it there
 * through frameCopy. Whether the window can hold a whole frame decides the route: either the
 * window's corner is copied out first, or drawing has gone to frameCopy all along, announced
 * through setScreenFramebuffer. The constructor and destructor set and undo that redirection.
 */
#include "app/FramePresenter.h"

#include "gl/ScreenFramebuffer.h"

namespace {

constexpr GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

// Compares the aspects by cross-multiplying, without fractions, then keeps the limiting side and
// derives the other. For 1920 x 1200, 1920 * 720 is below 1200 * 1280, so the width stays, the
// height becomes 1080 and the area starts at y = 60.
FramePresenter::Area FramePresenter::fittedArea(int windowWidth, int windowHeight)
{
    int width = windowWidth;
    int height = windowHeight;
    // Rounded to the nearest pixel; the products stay far from overflow for any screen.
    if (static_cast<long>(windowWidth) * frameHeight <= static_cast<long>(windowHeight) * frameWidth)
        height = static_cast<int>((2L * windowWidth * frameHeight + frameWidth) / (2L * frameWidth));
    else
        width = static_cast<int>((2L * windowHeight * frameWidth + frameHeight) / (2L * frameHeight));
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

FramePresenter::FramePresenter(int windowWidth, int windowHeight)
    : area(fittedArea(windowWidth, windowHeight)),
      windowHoldsTheFrame(windowWidth >= frameWidth && windowHeight >= frameHeight)
{
    if (windowWidth == frameWidth && windowHeight == frameHeight)
        return;
    // An empty frameCopy is what makes scales() false, so it is made only past the exact-size
    // return.
    frameCopy.emplace(frameWidth, frameHeight);
    if (drawsOffscreen()) {
        setScreenFramebuffer(frameCopy->framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, frameCopy->framebuffer);
    }
}

FramePresenter::~FramePresenter()
{
    if (!drawsOffscreen())
        return;
    // Undone here, before the members are destroyed and the off-screen framebuffer with them.
    setScreenFramebuffer(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FramePresenter::present()
{
    if (!frameCopy)
        return;
    const GLuint copy = frameCopy->framebuffer;
    if (windowHoldsTheFrame) {
        // The frame must leave the window first: the clear below would wipe it, and the scaled
        // picture may overlap it.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy);
        glBlitFramebuffer(0, 0, frameWidth, frameHeight, 0, 0, frameWidth, frameHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copy);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // glClearBuffer leaves the clear colour alone: scene 1 clears with the initial one.
    glClearBufferfv(GL_COLOR, 0, black);
    glBlitFramebuffer(0, 0, frameWidth, frameHeight, area.x, area.y, area.x + area.width, area.y + area.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
}
