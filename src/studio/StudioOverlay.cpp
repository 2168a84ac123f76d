#include "studio/StudioOverlay.h"

#include "gl/ShaderError.h"
#include "gl/ShaderObject.h"
#include "studio/FrameTimeline.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

using Color = OverlayCanvas::Color;

constexpr Color panel{0, 0, 0, 200};
constexpr Color opaquePanel{0, 0, 0, 255};
constexpr Color errorHeading{255, 110, 100, 255};
constexpr Color textColor{230, 230, 230, 255};
constexpr Color dimText{170, 170, 170, 255};
constexpr Color sceneColors[3] = {{60, 90, 170, 230}, {50, 140, 80, 230}, {180, 110, 40, 230}};
constexpr Color rowTick{255, 255, 255, 110};
constexpr Color laneColors[4] = {{255, 255, 255, 255}, {255, 220, 80, 255}, {90, 220, 255, 255}, {255, 90, 200, 255}};
constexpr Color loopShade{255, 255, 255, 60};
constexpr Color loopEdge{255, 255, 255, 230};
constexpr Color playhead{255, 60, 50, 255};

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
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_BLEND_SRC_RGB, &sourceRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &destinationRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &sourceAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &destinationAlpha);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
        blend = glIsEnabled(GL_BLEND);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        cullFace = glIsEnabled(GL_CULL_FACE);
    }
    ~SavedState()
    {
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glBlendFuncSeparate(static_cast<GLenum>(sourceRgb), static_cast<GLenum>(destinationRgb),
                            static_cast<GLenum>(sourceAlpha), static_cast<GLenum>(destinationAlpha));
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
        setEnabled(GL_BLEND, blend);
        setEnabled(GL_DEPTH_TEST, depthTest);
        setEnabled(GL_CULL_FACE, cullFace);
    }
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
    GLint sourceRgb = 0, destinationRgb = 0, sourceAlpha = 0, destinationAlpha = 0, unpackAlignment = 4;
    GLboolean blend = GL_FALSE, depthTest = GL_FALSE, cullFace = GL_FALSE;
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

bool StudioOverlay::shows(const OverlayContent& content) const
{
    return content.timelineShown || !content.errors.empty() || !content.songLines.empty() || content.promptShown ||
           !content.notice.empty();
}

void StudioOverlay::draw(const OverlayContent& content, const TimelineMarks& marks)
{
    timeline.layout(content.windowWidth, content.windowHeight);
    if (!shows(content))
        return;
    if (!paintedOnce || !(content == painted)) {
        paint(content, marks);
        painted = content;
        paintedOnce = true;
        upload();
    }
    const SavedState saved;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, content.windowWidth, content.windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(program.name);
    glUniform1i(heightLocation, content.windowHeight);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void StudioOverlay::upload()
{
    glActiveTexture(GL_TEXTURE0);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (picture.width() != textureWidth || picture.height() != textureHeight) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width(), picture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture.pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        textureWidth = picture.width();
        textureHeight = picture.height();
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, textureWidth, textureHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                        picture.pixels().data());
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

void StudioOverlay::paint(const OverlayContent& content, const TimelineMarks& marks)
{
    picture.resize(content.windowWidth, content.windowHeight);
    picture.clear();
    if (content.timelineShown)
        paintTimeline(content, marks);
    if (!content.errors.empty() || !content.songLines.empty())
        paintErrors(content);
    if (content.promptShown)
        paintPrompt(content);
    if (!content.notice.empty())
        paintNotice(content.notice);
}

void StudioOverlay::paintTimeline(const OverlayContent& content, const TimelineMarks& marks)
{
    const TimelineStrip& s = timeline;
    picture.fillRect(0, s.top, content.windowWidth, s.bottom - s.top, panel);
    // Scenes: a band each, with its name.
    const int bandTop = s.top + 22;
    const int bandHeight = 16;
    for (int scene = 0; scene < 3; ++scene) {
        const int first = sceneFirstFrame(static_cast<Scene>(scene));
        const int last = sceneLastFrame(static_cast<Scene>(scene));
        const int x0 = s.xOf(first);
        const int x1 = s.xOf(last) + 1;
        picture.fillRect(x0, bandTop, x1 - x0 - 1, bandHeight, sceneColors[scene]);
        static const char* names[3] = {"1 metaballs", "2 Life", "3 torus"};
        picture.drawText(x0 + 4, bandTop, names[scene], textColor, x1 - 2);
    }
    // Song rows: ticks under the bands, longer every fourth row.
    for (std::size_t row = 0; row < marks.rowFrames.size(); ++row) {
        const int frame = marks.rowFrames[row];
        if (frame > lastFrame)
            break;
        const int length = row % 4 == 0 ? 8 : 4;
        picture.fillRect(s.xOf(frame), bandTop + bandHeight + 1, 1, length, rowTick);
    }
    // Sync hits: one short line per lane above the bands.
    for (const TimelineMarks::Hit& hit : marks.hits) {
        const int lane = static_cast<int>(hit.lane);
        picture.fillRect(s.xOf(hit.frame), s.top + 4 + lane * 4, 1, 3, laneColors[lane]);
    }
    // The loop range, and the playhead with where it stands.
    if (content.looping) {
        const int x0 = s.xOf(content.loopFirst);
        const int x1 = s.xOf(content.loopLast) + 1;
        picture.fillRect(x0, s.top + 2, x1 - x0, s.bottom - s.top - 4, loopShade);
        picture.fillRect(x0, s.top + 2, 2, s.bottom - s.top - 4, loopEdge);
        picture.fillRect(x1 - 2, s.top + 2, 2, s.bottom - s.top - 4, loopEdge);
        const std::string range = "loop " + std::to_string(content.loopFirst) + "-" + std::to_string(content.loopLast);
        const int labelX = std::clamp(x0, 4, std::max(4, content.windowWidth - 4 - static_cast<int>(range.size()) * MonoFont::advance));
        picture.drawText(labelX, s.bottom - MonoFont::lineHeight - 2, range, textColor);
    }
    const int x = s.xOf(content.frame);
    picture.fillRect(x - 1, s.top, 3, s.bottom - s.top, playhead);
    char label[96];
    char row[16] = "-";
    if (content.row >= 0)
        std::snprintf(row, sizeof row, "%d", content.row);
    std::snprintf(label, sizeof label, "frame %d  %.2f s  row %s", content.frame,
                  static_cast<double>(microsecondsAtFrame(content.frame)) / 1e6, row);
    const int labelWidth = static_cast<int>(std::string(label).size()) * MonoFont::advance;
    const int labelX = std::clamp(x + 6, 4, std::max(4, content.windowWidth - labelWidth - 4));
    picture.drawText(labelX, bandTop + bandHeight + 10, label, textColor);
}

void StudioOverlay::paintErrors(const OverlayContent& content)
{
    // Headings and lines, each line wrapped at the window's width; the panel is opaque, so that
    // no bright picture shows through the text.
    struct Line {
        std::string text;
        Color color;
    };
    std::vector<Line> lines;
    const auto columns = static_cast<std::size_t>(std::max(8, (picture.width() - 16) / MonoFont::advance));
    const auto add = [&](const std::string& text, Color color, const char* indent) {
        std::string rest = text;
        std::string prefix;
        do {
            const std::size_t room = columns - prefix.size();
            lines.push_back({prefix + rest.substr(0, room), color});
            rest = rest.size() > room ? rest.substr(room) : std::string();
            prefix = indent;
        } while (!rest.empty());
    };
    if (!content.errors.empty()) {
        add(content.errorHeading, errorHeading, "");
        for (const std::string& error : content.errors)
            add(error, textColor, "    ");
    }
    if (!content.songLines.empty()) {
        add(content.songHeading, errorHeading, "");
        for (const std::string& line : content.songLines)
            add(line, textColor, "    ");
    }
    const int maxLines = std::max(2, (picture.height() / 2) / MonoFont::lineHeight);
    const bool cut = static_cast<int>(lines.size()) > maxLines;
    if (cut) {
        lines.resize(static_cast<std::size_t>(maxLines - 1));
        lines.push_back({"... and more in the terminal", dimText});
    }
    const int height = static_cast<int>(lines.size()) * MonoFont::lineHeight + 12;
    picture.fillRect(0, 0, picture.width(), height, opaquePanel);
    int y = 6;
    for (const Line& line : lines) {
        picture.drawText(8, y, line.text, line.color, picture.width() - 8);
        y += MonoFont::lineHeight;
    }
}

void StudioOverlay::paintPrompt(const OverlayContent& content)
{
    const std::string line = "Go to frame or time (1234, 20.5s, 0:20.5): " + content.prompt + "_";
    const int width = static_cast<int>(line.size()) * MonoFont::advance + 24;
    const int x = std::max(0, (picture.width() - width) / 2);
    const int y = picture.height() / 2 - MonoFont::lineHeight;
    picture.fillRect(x, y, width, 2 * MonoFont::lineHeight, panel);
    picture.drawText(x + 12, y + MonoFont::lineHeight / 2, line, textColor);
}

void StudioOverlay::paintNotice(const std::string& notice)
{
    const int width = static_cast<int>(notice.size()) * MonoFont::advance + 16;
    const int x = std::max(0, picture.width() - width - 8);
    const int y = picture.height() / 2 + 2 * MonoFont::lineHeight;
    picture.fillRect(x, y, width, MonoFont::lineHeight + 8, panel);
    picture.drawText(x + 8, y + 4, notice, textColor);
}
