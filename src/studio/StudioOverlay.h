#pragma once

#include "gl/ShaderProgram.h"
#include "show/ShowNumbers.h"
#include "studio/MonoFont.h"
#include "studio/OverlayCanvas.h"
#include "studio/TimelineStrip.h"

#include <GL/glew.h>

#include <string>
#include <vector>

// What the studio shows over the picture.
struct OverlayContent {
    int windowWidth = frameWidth;
    int windowHeight = frameHeight;

    bool timelineShown = false;
    int frame = 0;
    int row = -1;  // -1 past the song's end
    bool looping = false;
    int loopFirst = 0;
    int loopLast = 0;
    int marksVersion = 0;  // changes whenever the marks do

    // Why the picture is not what the files say: FILE:LINE lines of the files that do not build
    // (the last good picture stays behind them).
    std::vector<std::string> errors;
    std::string errorHeading = "Does not build - the last good picture stays:";
    // What is wrong with the song (why none can be made, or the reader's warnings), under its
    // own heading.
    std::vector<std::string> songLines;
    std::string songHeading;
    // The frame or time being typed after G; shown while typing.
    bool promptShown = false;
    std::string prompt;
    // One line about what just happened (a saved picture), shown for a few seconds.
    std::string notice;

    bool operator==(const OverlayContent&) const = default;
};

// Draws the overlay content over the window's picture, in window pixels, after the frame has been
// presented (so it is never part of an exported or compared frame). The content is painted
// into a canvas on the CPU (text in the studio's own bitmap font) and drawn as one blended texture; nothing is
// painted or uploaded while the content stays the same. Leaves the GL state as it found it.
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
    bool shows(const OverlayContent& content) const;

private:
    void paint(const OverlayContent& content, const TimelineMarks& marks);
    void paintTimeline(const OverlayContent& content, const TimelineMarks& marks);
    void paintErrors(const OverlayContent& content);
    void paintPrompt(const OverlayContent& content);
    void paintNotice(const std::string& notice);
    void upload();

    OverlayCanvas picture;
    TimelineStrip timeline;
    OverlayContent painted;
    bool paintedOnce = false;
    int textureWidth = 0;
    int textureHeight = 0;
    GLuint texture = 0;
    ShaderProgram program;
    GLuint vertexArray = 0;
    GLint heightLocation = -1;
};
