#pragma once

#include "gl/ShaderProgram.h"
#include "studio/MessagePanel.h"
#include "studio/OverlayCanvas.h"
#include "studio/OverlayContent.h"
#include "studio/StatusLine.h"
#include "studio/TimelineStrip.h"

#include <GL/glew.h>

// Draws the overlay content over the window's picture, in window pixels, after the frame has been
// presented (so it is never part of an exported or compared frame): the status line along the
// bottom (always), the timeline under it (T), what fails across the top, the G prompt, a notice,
// the help (F1). The content is painted into a canvas on the CPU (text in the studio's own bitmap
// font) and drawn as a blended texture, over the rows it covers only. While the show plays only
// the place changes: then only the bottom band (status line and timeline) is painted and
// uploaded again. Nothing is painted or uploaded while the content stays the same. Leaves the GL
// state as it found it.
class StudioOverlay {
public:
    StudioOverlay();
    ~StudioOverlay();
    StudioOverlay(const StudioOverlay&) = delete;
    StudioOverlay& operator=(const StudioOverlay&) = delete;

    // Draws `content` into the window's framebuffer; `marks` belong to content.marksVersion.
    void draw(const OverlayContent& content, const TimelineMarks& marks);

    // Where the strip is for the window size of the last draw (or the frame's size).
    const TimelineStrip& strip() const { return timeline; }
    const OverlayCanvas& canvas() const { return picture; }
    const StatusLine& statusLine() const { return status; }
    // The top of the bottom band (status line and timeline) as last painted: the picture above
    // it is covered only by messages, the prompt, a notice or the help.
    int bottomBandTop() const { return bandTop; }

private:
    // Paints everything afresh.
    void paintAll(const OverlayContent& content, const TimelineMarks& marks);
    // Paints only the bottom band again (its top may move); false, with nothing painted, when
    // what is above it reaches into it.
    bool paintBottomBand(const OverlayContent& content, const TimelineMarks& marks);
    // Paints the status line and the timeline under it; returns the band's top.
    int paintBand(const OverlayContent& content, const TimelineMarks& marks);
    int paintPrompt(const OverlayContent& content);
    int paintNotice(const std::string& notice);
    void upload(int firstRow, int endRow);
    void drawRows(int firstRow, int endRow, int windowHeight);

    OverlayCanvas picture;
    TimelineStrip timeline;
    StatusLine status;
    MessagePanel messages;
    OverlayContent painted;
    bool paintedOnce = false;
    int bandTop = frameHeight;    // the bottom band's top row
    int upperBottom = 0;          // the end of the rows painted above the band
    int textureWidth = 0;
    int textureHeight = 0;
    GLuint texture = 0;
    ShaderProgram program;
    GLuint vertexArray = 0;
    GLint heightLocation = -1;
};
