#include "StudioWorkspace.h"

#include "capture/FrameReader.h"
#include "studio/MessagePanel.h"
#include "studio/OverlayContent.h"
#include "studio/TimelineStrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Picture = std::vector<std::uint8_t>;

constexpr int brightFrame = 780;
// How much of the picture may show through: the status line and the timeline are shaded, the
// error panel and the help opaque.
constexpr int statusLeak = 40;
constexpr int opaque = 4;

bool sameColor(OverlayCanvas::Color a, OverlayCanvas::Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The sync lanes are tall enough to see, and the legend at the strip's bottom right names each in
// its colour.
TEST(TimelineLanesTest, LanesAreTallAndNamedByALegend)
{
    TimelineStrip strip;
    strip.layout(1280, 720);
    TimelineMarks marks;
    const OverlayCanvas::Color laneColors[4] = {
        {255, 255, 255, 255}, {255, 220, 80, 255}, {90, 220, 255, 255}, {255, 90, 200, 255}};
    for (int lane = 0; lane < 4; ++lane)
        marks.hits.push_back({1000 + 100 * lane, static_cast<TimelineMarks::Lane>(lane)});
    OverlayCanvas canvas;
    canvas.resize(1280, 720);
    canvas.clear();
    strip.paint(canvas, ShowPlace{}, marks);
    for (int lane = 0; lane < 4; ++lane) {
        const int x = strip.xOf(marks.hits[static_cast<std::size_t>(lane)].frame);
        int rows = 0;
        for (int y = strip.top; y < strip.bottom; ++y)
            rows += sameColor(canvas.at(x, y), laneColors[lane]) ? 1 : 0;
        EXPECT_GE(rows, 5) << "lane " << lane;
        // The legend: text in the lane's colour in the strip's last line, at the right.
        int legend = 0;
        for (int y = strip.bottom - MonoFont::lineHeight - 8; y < strip.bottom; ++y)
            for (int column = 1280 - 300; column < 1280; ++column)
                legend += sameColor(canvas.at(column, y), laneColors[lane]) ? 1 : 0;
        EXPECT_GT(legend, 20) << "lane " << lane << " has no name in the legend";
    }
}

// In a narrow window the messages wrap instead of running off the right edge, and a source line
// is shifted so that its caret stays under the character it points at.
TEST(MessagePanelTest, LinesWrapAndTheCaretStaysUnderItsColumn)
{
    OverlayContent content;
    const std::string message = "src/FS_Life.glsl:3:141: error: " + std::string(120, 'w') + " end";
    const std::string source = "    3 | " + std::string(140, 'a') + "X" + std::string(30, 'b');
    const std::string caret = "      | " + std::string(140, ' ') + "^";
    content.errors = {message, source, caret};
    content.songHeading = "Song warnings - it plays as written:";
    content.songLines = {"res/korvane.sng:3: a row asks for pattern 999, which is not there"};
    MessagePanel panel;
    const int width = 320;
    panel.compose(content, width, 720);
    const std::vector<std::string> lines = panel.text();
    const std::size_t columns = (width - 16) / MonoFont::advance;
    std::string wrapped;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), columns) << line;
        if (line.rfind("src/FS_Life.glsl", 0) == 0 || (!wrapped.empty() && line.rfind("    w", 0) == 0) ||
            line.rfind("    www", 0) == 0)
            wrapped += line.rfind("    ", 0) == 0 ? line.substr(4) : line;
    }
    EXPECT_EQ(wrapped, message);
    const auto sourceLine = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("    3 | ", 0) == 0;
    });
    ASSERT_NE(sourceLine, lines.end());
    ASSERT_NE(sourceLine + 1, lines.end());
    const std::size_t caretAt = (sourceLine + 1)->find('^');
    ASSERT_NE(caretAt, std::string::npos) << *(sourceLine + 1);
    EXPECT_EQ(sourceLine->at(caretAt), 'X') << *sourceLine << "\n" << *(sourceLine + 1);
    EXPECT_EQ(lines.back().rfind("    ", 0), 0u) << "the song's line is not wrapped: " << lines.back();

    OverlayCanvas canvas;
    canvas.resize(width, 720);
    canvas.clear();
    const int bottom = panel.paint(canvas);
    EXPECT_GE(bottom, static_cast<int>(lines.size()) * MonoFont::lineHeight);
    for (int y = 0; y < bottom; ++y)
        ASSERT_EQ(canvas.at(width - 1, y).a, 255) << "row " << y << " of the panel lets the picture through";
}

class StudioOverlayTest : public StudioWorkspace {
protected:
    Picture window(Studio& studio)
    {
        studio.composeCurrentFrame();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return FrameReader(frameWidth, frameHeight).readUpright();
    }

    // Rows of the window's picture where the magenta frame shows through by more than `leak` of
    // 255 (the overlay's colours are never magenta: they all have green in them).
    static std::vector<int> magentaRows(const Picture& shown, int firstRow, int endRow, int leak, int margin = 0)
    {
        std::vector<int> rows;
        for (int y = firstRow; y < endRow; ++y)
            for (int x = margin; x < frameWidth - margin; ++x) {
                const std::uint8_t* pixel = &shown[(static_cast<std::size_t>(y) * frameWidth + x) * 4];
                if (pixel[1] < 60 && pixel[0] > pixel[1] + leak && pixel[2] > pixel[1] + leak) {
                    rows.push_back(y);
                    break;
                }
            }
        return rows;
    }

    static bool hasText(const Picture& shown, int firstRow, int endRow)
    {
        for (std::size_t at = static_cast<std::size_t>(firstRow) * frameWidth * 4;
             at < static_cast<std::size_t>(endRow) * frameWidth * 4; at += 4)
            if (shown[at + 1] > 150)
                return true;
        return false;
    }
};

// With the timeline hidden, as at start, the window alone says where the show is, over a bright
// picture; the rest of the picture is left alone.
TEST_F(StudioOverlayTest, TheStatusLineSaysWhereTheShowIsOverABrightPicture)
{
    write("src/FS_Pixelizer.glsl", magentaPixelizer);
    Studio studio(pausedAt(brightFrame), testClock());
    ASSERT_FALSE(studio.timelineShown());
    Picture shown = window(studio);
    const int bandTop = studio.studioOverlay().bottomBandTop();
    EXPECT_LT(bandTop, frameHeight - MonoFont::lineHeight);
    EXPECT_EQ(magentaRows(shown, bandTop, frameHeight, statusLeak), std::vector<int>{}) << "the picture shows through";
    EXPECT_TRUE(hasText(shown, bandTop, frameHeight));
    EXPECT_EQ(magentaRows(shown, 0, bandTop, 200).size(), static_cast<std::size_t>(bandTop));
    EXPECT_EQ(studio.studioOverlay().statusLine().text().rfind("PAUSED  frame 780  15.60 s  row 15 tick 9", 0), 0u)
        << studio.studioOverlay().statusLine().text();

    studio.execute(StudioCommand::ToggleLoop);
    studio.execute(StudioCommand::TogglePause);
    window(studio);
    std::string text = studio.studioOverlay().statusLine().text();
    EXPECT_EQ(text.rfind("PLAYING", 0), 0u) << text;
    EXPECT_NE(text.find("LOOP 0-800"), std::string::npos) << text;

    // With the timeline shown the line sits on top of it.
    studio.execute(StudioCommand::ToggleTimeline);
    shown = window(studio);
    EXPECT_EQ(studio.studioOverlay().bottomBandTop() + StatusLine::padding * 2 + MonoFont::lineHeight,
              studio.studioOverlay().strip().top);
    EXPECT_EQ(magentaRows(shown, studio.studioOverlay().bottomBandTop(), studio.studioOverlay().strip().top, statusLeak),
              std::vector<int>{});
}

// A shader that does not build: the status line names it, and the panel over the picture gives
// the compiler's message, the source line and a caret under the column, opaque over the bright
// picture.
TEST_F(StudioOverlayTest, AShaderErrorShowsItsSourceLineWithACaretOnAnOpaquePanel)
{
    write("src/FS_Pixelizer.glsl", magentaPixelizer);
    Studio studio(pausedAt(brightFrame), testClock());
    write("src/FS_Pixelizer.glsl", "#version 330 core\nout vec4 fragColor;\n"
                                   "void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0) }\n");
    testing::internal::CaptureStderr();
    studio.reloadChangedFiles();
    const std::string terminal = testing::internal::GetCapturedStderr();
    const Picture shown = window(studio);
    const std::vector<std::string>& errors = studio.overlayContent().errors;
    ASSERT_GE(errors.size(), 3u) << terminal;
    EXPECT_EQ(errors[0].rfind("src/FS_Pixelizer.glsl:3:", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1], "    3 | void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0) }");
    const std::size_t caret = errors[2].find('^');
    ASSERT_NE(caret, std::string::npos) << errors[2];
    EXPECT_EQ(errors[1].substr(caret), "}") << errors[2];
    EXPECT_NE(terminal.find(errors[1] + "\n" + errors[2]), std::string::npos) << terminal;
    EXPECT_NE(studio.studioOverlay().statusLine().text().find("FAILING  src/FS_Pixelizer.glsl"), std::string::npos)
        << studio.studioOverlay().statusLine().text();
    const int panelBottom = static_cast<int>(errors.size() + 1) * MonoFont::lineHeight;
    EXPECT_EQ(magentaRows(shown, 0, panelBottom, opaque), std::vector<int>{}) << "the picture shows through the panel";
    EXPECT_TRUE(hasText(shown, 0, panelBottom));
}

// A failing shader saved again, still broken: while the new failure is held back (the save may
// come in several steps) the window, like the title, names no stale error; then it shows the new.
TEST_F(StudioOverlayTest, TheWindowAndTheTitleAgreeWhileAFailureIsHeldBack)
{
    Studio studio(pausedAt(brightFrame), testClock());
    testing::internal::CaptureStderr();
    write("src/FS_Pixelizer.glsl", "#version 330 core\nvoid main() { first }\n");
    studio.reloadChangedFiles();
    ASSERT_FALSE(studio.overlayContent().errors.empty());
    write("src/FS_Pixelizer.glsl", "#version 330 core\n\nvoid main() { second }\n");
    after(Studio::settleTime, studio);
    EXPECT_EQ(studio.title().find("FAILING"), std::string::npos) << studio.title();
    EXPECT_EQ(studio.overlayContent().errors, std::vector<std::string>{});
    EXPECT_EQ(studio.overlayContent().failingFiles, std::vector<std::string>{});
    wall += Studio::failureGrace;
    studio.checkFiles();
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(studio.overlayContent().errors.empty());
    EXPECT_EQ(studio.overlayContent().errors[0].rfind("src/FS_Pixelizer.glsl:3:", 0), 0u)
        << studio.overlayContent().errors[0];
}

// F1 (or ? or H) shows the help over the picture; Escape closes it and only then quits.
TEST_F(StudioOverlayTest, EscapeClosesTheHelpBeforeItQuits)
{
    write("src/FS_Pixelizer.glsl", magentaPixelizer);
    Studio studio(pausedAt(brightFrame), testClock());
    studio.execute(StudioCommand::ToggleHelp);
    EXPECT_TRUE(studio.helpShown());
    const Picture shown = window(studio);
    // The panel is centred: its middle hides the picture.
    EXPECT_EQ(magentaRows(shown, frameHeight / 2 - 100, frameHeight / 2 + 100, opaque, frameWidth / 2 - 250),
              std::vector<int>{});
    EXPECT_NE(studio.studioOverlay().statusLine().text().find("F1 closes help"), std::string::npos);
    studio.execute(StudioCommand::ToggleHelp);
    EXPECT_FALSE(studio.helpShown());

    studio.execute(StudioCommand::ToggleHelp);
    studio.execute(StudioCommand::Quit);
    EXPECT_FALSE(studio.helpShown());
    EXPECT_TRUE(studio.runOnce()) << "Escape over the help quit the studio";
    studio.execute(StudioCommand::Quit);
    EXPECT_FALSE(studio.runOnce());
}

}  // namespace
