#include "studio/OverlayContent.h"
#include "studio/StatusLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StatusLineTest, SongPositionCountsRowsAndTicksFromZero)
{
    const struct {
        int frame;
        int rowCount;
        SongPosition position;
    } cases[] = {
        {0, 48, {0, 0}},
        {1, 48, {0, 0}},
        {801, 48, {16, 0}},      // 801 * 882 samples = 16 rows of 16 ticks of 2756, and 16 samples
        {1234, 48, {24, 10}},    // 1 088 388 samples: tick 394
        {2399, 48, {47, 15}},
        {2400, 48, {47, 15}},    // the last frame still belongs to the last row
        {1900, 30, {-1, 0}},     // past a short song's end
        {500, 0, {-1, 0}},       // no song
    };
    for (const auto& c : cases)
        EXPECT_EQ(songPositionAt(c.frame, samplesPerTick, c.rowCount), c.position) << "frame " << c.frame;
}

// Everything a maker needs to know without a title bar, in one line.
TEST(StatusLineTest, SaysWhereTheShowIsAndWhatFails)
{
    OverlayContent content;
    content.place.frame = 1234;
    content.place.song = {25, 3};
    const auto shown = [&] {
        StatusLine line;
        line.compose(content);
        return line.text();
    };
    EXPECT_EQ(shown(), "PAUSED  frame 1234  24.68 s  row 25 tick 3  scene 2 Life  loop off  snap rows  F1 help");

    content.place.paused = false;
    content.place.framesPerSecond = 50;
    content.place.looping = true;
    content.place.loopFirst = 801;
    content.place.loopLast = 1600;
    content.failingFiles = {"src/FS_Life.glsl", "res/korvane.pat"};
    content.songWarnings = 2;
    content.helpShown = true;
    content.snapping = "off";
    EXPECT_EQ(shown(), "PLAYING  frame 1234  24.68 s  row 25 tick 3  scene 2 Life  LOOP 801-1600  snap off  50 fps  FAILING  "
                       "src/FS_Life.glsl  res/korvane.pat  song: 2 warnings  F1 closes help");

    content = OverlayContent{};
    content.place.frame = 1900;
    content.place.loopRangeSet = true;
    content.place.loopFirst = 1000;
    content.place.loopLast = 1100;
    content.songWarnings = 1;
    content.failingFiles.assign(8, "src/FS_Torus.glsl");
    const std::string text = shown();
    EXPECT_NE(text.find("row - (past the song)"), std::string::npos) << text;
    EXPECT_NE(text.find("scene 3 torus"), std::string::npos) << text;
    EXPECT_NE(text.find("loop off (range 1000-1100)"), std::string::npos) << text;
    EXPECT_NE(text.find("song: 1 warning "), std::string::npos) << text;
    EXPECT_NE(text.find("and 2 more"), std::string::npos) << text;
}

// A narrow window wraps the line between its parts instead of cutting it off, and the backing
// is dark enough for white Life cells under it.
TEST(StatusLineTest, WrapsInANarrowWindowOverADarkBacking)
{
    OverlayContent content;
    content.place.frame = 2000;
    content.failingFiles = {"src/FS_Torus.glsl"};
    StatusLine line;
    line.compose(content);
    const int oneLine = MonoFont::lineHeight + 2 * StatusLine::padding;
    EXPECT_EQ(line.height(1280), oneLine);
    for (int width : {320, 480}) {
        OverlayCanvas canvas;
        canvas.resize(width, 200);
        canvas.clear();
        const int height = line.height(width);
        EXPECT_GT(height, oneLine) << width;
        line.paint(canvas, 200);
        // Every line of the band holds text, and the text stops short of the right edge.
        for (int top = 200 - height + StatusLine::padding; top < 200 - StatusLine::padding; top += MonoFont::lineHeight) {
            int lit = 0;
            for (int y = top; y < top + MonoFont::lineHeight; ++y)
                for (int x = 0; x < width; ++x)
                    lit += canvas.at(x, y).r > 100 ? 1 : 0;
            EXPECT_GT(lit, 0) << width << " x, line at " << top;
        }
        for (int y = 200 - height; y < 200; ++y) {
            EXPECT_GE(canvas.at(width / 2, 200 - height).a, 230);
            EXPECT_LE(canvas.at(width - 1, y).r, 20) << "text at the right edge, row " << y;
        }
        EXPECT_EQ(canvas.at(width / 2, 200 - height - 1).a, 0) << "painted above its height";
    }
}

}  // namespace
