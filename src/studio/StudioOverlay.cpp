/*
 * Paints the studio's text and timeline into a canvas in memory, uploads the rows that changed to
 * a texture and blends that over the window. draw() compares the new content with the last painted
 * one to choose between a full repaint, a repaint of the bottom band and none. Painting sets
 * bandTop and upperBottom, which divide the canvas into the upper part, untouched rows between and
 * the band; later uploads and draws rely on both. A GL context has to be current whenever an
 * object is made, drawn or destroyed.
 */
#include "studio/StudioOverlay.h"

#include "gl/ShaderError.h"
#include "gl/ShaderObject.h"
#include "studio/FrameTimeline.h"
#include "studio/HelpPanel.h"
#include "studio/OverlayPalette.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

using Color = OverlayCanvas::Color;

constexpr Color panel{0, 0, 0, 225};
constexpr Color textColor = overlayPalette::text;

// One triangle covers the window without a vertex buffer: the IDs 0, 1 and 2 give the corners (-1,
// -1), (3, -1) and (-1, 3), and what lies outside the window is clipped.
const char* vertexSource = R"(#version 330 core
void main()
{
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// The canvas's rows run top first; the window's from the bottom.
const char* fragmentSource = R"(#version 330 core
uniform sampler2D overlay;
uniform int windowHeight;
out vec4 color;
void main()
{
    ivec2 size = textureSize(overlay, 0);
    ivec2 pixel = ivec2(gl_FragCoord.x, float(windowHeight) - gl_FragCoord.y);
    if (pixel.x >= size.x || pixel.y >= size.y || pixel.y < 0)
        discard;
    color = texelFetch(overlay, pixel, 0);
}
)";

// A shader failure arrives as a thrown const char*; it leaves here as a std::runtime_error with a
// description.
ShaderProgram buildOverlayProgram()
{
    try {
        return ShaderProgram({vertexSource, "the studio's overlay vertex shader"},
                             {fragmentSource, "the studio's overlay fragment shader"});
    } catch (const char* thrown) {
        throw std::runtime_error(describeShaderError(thrown) + "; the studio cannot draw on this driver");
    }
}

// The GL settings the overlay changes, put back when it is done.
class SavedState {
public:
    SavedState()
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // A texture binding belongs to its unit, so unit 0 is selected before its binding is read,
        // and the unit active until then is noted first.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        glGetIntegerv(GL_BLEND_SRC_RGB, &sourceRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &destinationRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &sourceAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &destinationAlpha);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
        blend = glIsEnabled(GL_BLEND);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        cullFace = glIsEnabled(GL_CULL_FACE);
        scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    }
    ~SavedState()
    {
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        // Unit 0 has to be active still, so that the texture returns to the unit it was read from;
        // the caller's unit is selected only afterwards.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
        glBlendFuncSeparate(static_cast<GLenum>(sourceRgb), static_cast<GLenum>(destinationRgb),
                            static_cast<GLenum>(sourceAlpha), static_cast<GLenum>(destinationAlpha));
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
        setEnabled(GL_BLEND, blend);
        setEnabled(GL_DEPTH_TEST, depthTest);
        setEnabled(GL_CULL_FACE, cullFace);
        setEnabled(GL_SCISSOR_TEST, scissorTest);
    }
    // A copy would put the state back a second time, at some later moment.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    static void setEnabled(GLenum capability, GLboolean enabled)
    {
        if (enabled == GL_TRUE)
            glEnable(capability);
        else
            glDisable(capability);
    }

    GLint program = 0, vertexArray = 0, activeTexture = 0, texture = 0, framebuffer = 0;
    GLint viewport[4] = {};
    GLint scissorBox[4] = {};
    GLint sourceRgb = 0, destinationRgb = 0, sourceAlpha = 0, destinationAlpha = 0, unpackAlignment = 4;
    GLboolean blend = GL_FALSE, depthTest = GL_FALSE, cullFace = GL_FALSE, scissorTest = GL_FALSE;
};

}  // namespace

StudioOverlay::StudioOverlay() : program(buildOverlayProgram())
{
    glGenTextures(1, &texture);
    glGenVertexArrays(1, &vertexArray);
    heightLocation = glGetUniformLocation(program.name, "windowHeight");
    timeline.layout(frameWidth, frameHeight);
}

StudioOverlay::~StudioOverlay()
{
    if (vertexArray != 0)
        glDeleteVertexArrays(1, &vertexArray);
    if (texture != 0)
        glDeleteTextures(1, &texture);
}

void StudioOverlay::draw(const OverlayContent& content, const TimelineMarks& marks)
{
    // Done before any painting, because the band's position follows from timeline.top.
    timeline.layout(content.windowWidth, content.windowHeight);
    if (!paintedOnce || !content.sameBesidesPlace(painted)) {
        paintAll(content, marks);
        painted = content;
        paintedOnce = true;
        upload(0, picture.height());
    } else if (!(content.place == painted.place)) {
        // paintBottomBand() overwrites bandTop, and the upload has to start at the higher of the
        // two tops. If the band shrinks so that its top goes from 600 to 620, rows 600 to 619 were
        // cleared and must reach the texture too.
        const int oldTop = bandTop;
        if (paintBottomBand(content, marks)) {
            upload(std::min(oldTop, bandTop), picture.height());
        } else {
            paintAll(content, marks);
            upload(0, picture.height());
        }
        painted.place = content.place;
    }
    // Lives until the end of draw(), so the state is put back after the last drawRows().
    const SavedState saved;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, content.windowWidth, content.windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    // The canvas colour is added as it stands, so it has to be multiplied by its alpha already.
    // The black panel with alpha 225 leaves 30/255 of the picture, about 12 percent. The window's
    // own alpha is kept.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(program.name);
    glUniform1i(heightLocation, content.windowHeight);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vertexArray);
    // Cut off at bandTop, so that rows where the upper part reaches into the band are not blended
    // twice.
    drawRows(0, std::min(upperBottom, bandTop), content.windowHeight);
    drawRows(bandTop, content.windowHeight, content.windowHeight);
}

// Only the rows that hold something are blended: most of the window is left alone.
void StudioOverlay::drawRows(int firstRow, int endRow, int windowHeight)
{
    if (endRow <= firstRow)
        return;
    // The scissor box counts from the bottom, the rows from the top: in a window 720 high, rows 0
    // to 39 become y 680 with height 40.
    glScissor(0, windowHeight - endRow, picture.width(), endRow - firstRow);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Sends the rows from firstRow up to, but not including, endRow. When the canvas has a new size
// the whole of it is sent whatever rows were asked for, as the texture has to be allocated again.
void StudioOverlay::upload(int firstRow, int endRow)
{
    glActiveTexture(GL_TEXTURE0);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (picture.width() != textureWidth || picture.height() != textureHeight) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width(), picture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture.pixels().data());
        // The default minifying filter expects mipmaps; with level 0 alone the texture would be
        // incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        textureWidth = picture.width();
        textureHeight = picture.height();
    } else if (endRow > firstRow) {
        // Four bytes a pixel and no gaps between rows: at width 1280, row 600 starts at byte
        // 3072000.
        const std::size_t offset = static_cast<std::size_t>(firstRow) * textureWidth * 4;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, textureWidth, endRow - firstRow, GL_RGBA, GL_UNSIGNED_BYTE,
                        picture.pixels().data() + offset);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

// The band comes first because the help panel is fitted to bandTop. Whatever is painted later
// covers what came before, and upperBottom ends as the lowest row that any of the upper parts
// reaches.
void StudioOverlay::paintAll(const OverlayContent& content, const TimelineMarks& marks)
{
    picture.resize(content.windowWidth, content.windowHeight);
    picture.clear();
    bandTop = paintBand(content, marks);
    messages.compose(content, content.windowWidth, content.windowHeight);
    upperBottom = messages.paint(picture);
    if (content.promptShown)
        upperBottom = std::max(upperBottom, paintPrompt(content));
    if (!content.notice.empty())
        upperBottom = std::max(upperBottom, paintNotice(content.notice));
    if (content.helpShown) {
        HelpPanel::paint(picture, bandTop);
        // The help counts as reaching right down to the band. The band can then be repainted alone
        // while its top stays or sinks, but a rising top forces a full repaint.
        upperBottom = std::max(upperBottom, bandTop);
    }
}

bool StudioOverlay::paintBottomBand(const OverlayContent& content, const TimelineMarks& marks)
{
    // Composed before its height is asked for, since the new top is needed before anything is
    // cleared.
    status.compose(content);
    const int bottom = content.timelineShown ? timeline.top : content.windowHeight;
    const int newTop = bottom - status.height(content.windowWidth);
    // Clearing from the higher top would wipe rows of the upper part. With upperBottom 640,
    // bandTop 650 and a new top of 630 this gives up, and draw() repaints everything.
    if (std::min(newTop, bandTop) < upperBottom)
        return false;
    picture.clearRows(std::min(newTop, bandTop), picture.height());
    bandTop = paintBand(content, marks);
    return true;
}

// The status line, with the timeline under it when shown; returns the band's top.
int StudioOverlay::paintBand(const OverlayContent& content, const TimelineMarks& marks)
{
    status.compose(content);
    const int bottom = content.timelineShown ? timeline.top : content.windowHeight;
    status.paint(picture, bottom);
    if (content.timelineShown)
        timeline.paint(picture, content.place, marks);
    return bottom - status.height(content.windowWidth);
}

// Centres a box two text lines high on the middle of the window and returns the row below it. A
// line wider than the window starts at column 0, so its beginning stays visible.
int StudioOverlay::paintPrompt(const OverlayContent& content)
{
    const std::string line = "Go to frame or time (1234, 20.5s, 0:20.5): " + content.prompt + "_";
    const int width = OverlayCanvas::textWidth(line) + 24;
    const int x = std::max(0, (picture.width() - width) / 2);
    const int y = picture.height() / 2 - MonoFont::lineHeight;
    picture.fillRect(x, y, width, 2 * MonoFont::lineHeight, panel);
    picture.drawText(x + 12, y + MonoFont::lineHeight / 2, line, textColor);
    return y + 2 * MonoFont::lineHeight;
}

int StudioOverlay::paintNotice(const std::string& notice)
{
    const int width = OverlayCanvas::textWidth(notice) + 16;
    const int x = std::max(0, picture.width() - width - 8);
    // The prompt's box ends one line height below the middle, so starting at two leaves a line
    // free between them when both are shown.
    const int y = picture.height() / 2 + 2 * MonoFont::lineHeight;
    picture.fillRect(x, y, width, MonoFont::lineHeight + 8, panel);
    picture.drawText(x + 8, y + 4, notice, textColor);
    return y + MonoFont::lineHeight + 8;
}
