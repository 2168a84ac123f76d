/*
 * Reads the sync table's hits out of the shader source, maps between frames and pixel columns, and
 * paints the strip. Hits travel as frames: readSyncHits yields them and paint turns them into
 * columns through xOf, as it does scenes, song rows, loop and playhead. frameAt is the way back,
 * from a mouse position to a frame. Both mappings use the edges that layout sets, so layout must
 * follow a change of window size before either of them or paint is used.
 */
#include "studio/TimelineStrip.h"

#include "studio/FrameTimeline.h"
#include "studio/OverlayContent.h"
#include "studio/OverlayPalette.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>

std::vector<TimelineMarks::Hit> readSyncHits(const std::string& lifeShaderPath)
{
    // Static, so the patterns are compiled once rather than on each reload of the shader.
    static const std::regex integer(R"(const\s+int\s+(\w+)\s*=\s*(\d+)\s*;)");
    static const std::regex masks(R"(uvec4\(\s*0x([0-9a-fA-F]+)u\s*,\s*0x([0-9a-fA-F]+)u\s*,\s*0x([0-9a-fA-F]+)u\s*,\s*0x([0-9a-fA-F]+)u\s*\))");
    std::ifstream file(lifeShaderPath);
    std::vector<TimelineMarks::Hit> hits;
    long samplesPerTick = 0;
    int row = -1;
    bool inTable = false;
    std::string line;
    while (std::getline(file, line)) {
        if (line.find("sync table begin") != std::string::npos) {
            inTable = true;
            continue;
        }
        if (!inTable)
            continue;
        if (line.find("sync table end") != std::string::npos)
            break;
        std::smatch match;
        // Constants must stand above the masks: until both the tick length and the first row are
        // known, mask lines are passed over and do not count as rows.
        if (std::regex_search(line, match, integer)) {
            if (match[1] == "SAMPLES_PER_TICK")
                samplesPerTick = std::stol(match[2].str());
            else if (match[1] == "SYNC_FIRST_ROW")
                row = std::stoi(match[2].str());
            continue;
        }
        if (row < 0 || samplesPerTick <= 0 || !std::regex_search(line, match, masks))
            continue;
        // The four masks of a line are the lanes in the order of the Lane enum. Hits are therefore
        // grouped by row and lane, not sorted by frame.
        for (int lane = 0; lane < 4; ++lane) {
            const unsigned long mask = std::stoul(match[lane + 1].str(), nullptr, 16);
            for (int tick = 0; tick < 16; ++tick) {
                // Bit 0 is the row's first tick: 0x11 hits ticks 0 and 4. Bits above 15 are
                // ignored.
                if ((mask >> tick & 1u) == 0)
                    continue;
                const long sample = (16L * row + tick) * samplesPerTick;
                // Rounds up, so that a hit is not marked before it sounds: sample 0 gives frame 0,
                // sample samplesPerFrame gives 1, one sample more gives 2.
                hits.push_back({static_cast<int>((sample + samplesPerFrame - 1) / samplesPerFrame),
                                static_cast<TimelineMarks::Lane>(lane)});
            }
        }
        // Counts matched mask lines alone, so blank lines or comments inside the table do not
        // shift the rows after them.
        ++row;
    }
    return hits;
}

void TimelineStrip::layout(int windowWidth, int windowHeight)
{
    left = margin;
    // Keeps at least one column in a very narrow window: a width of 10 would put the right edge at
    // -2, left of the left one, and it becomes 13 instead.
    right = std::max(left + 1, windowWidth - margin);
    bottom = windowHeight;
    top = windowHeight - height;
}

bool TimelineStrip::contains(int x, int y) const
{
    // The side margins belong to the strip, so the first and last frame are easy to hit; frameAt
    // clamps what lies beyond the edges.
    return y >= top && y < bottom && x >= left - margin && x < right + margin;
}

// The first and the last pixel column are the first and the last frame; the nearest in between.
int TimelineStrip::frameAt(int x) const
{
    // Steps between the outermost columns, one fewer than the columns themselves; at least 1, as
    // it is divided by below.
    const long columns = std::max(right - left - 1, 1);
    // Adding half the divisor rounds to the nearest frame. At x = left this is columns / (2 *
    // columns) = 0, at x = right - 1 it is lastFrame.
    const long frame = (2L * (x - left) * lastFrame + columns) / (2 * columns);
    return static_cast<int>(std::clamp<long>(frame, 0, lastFrame));
}

// Inverse of frameAt with the same rounding. While the show has at least as many frames as the
// strip has columns, a column inside the strip maps to a frame that maps back to it.
int TimelineStrip::xOf(int frame) const
{
    const long columns = std::max(right - left - 1, 1);
    return left + static_cast<int>((2L * clampToShow(frame) * columns + lastFrame) / (2L * lastFrame));
}

namespace {

using Color = OverlayCanvas::Color;

constexpr Color backing{0, 0, 0, 215};
constexpr Color textColor = overlayPalette::text;
constexpr Color sceneColors[3] = {{60, 90, 170, 230}, {50, 140, 80, 230}, {180, 110, 40, 230}};
constexpr Color rowTick{255, 255, 255, 110};
// Indexed by Lane, as laneNames is, so both must keep the enum's order.
constexpr Color laneColors[4] = {{255, 255, 255, 255}, {255, 220, 80, 255}, {90, 220, 255, 255}, {255, 90, 200, 255}};
constexpr const char* laneNames[4] = {"kick", "snare", "crash", "section"};
constexpr const char* legendHeading = "lanes:";
constexpr Color dimText = overlayPalette::dimText;
constexpr Color loopShade{255, 255, 255, 60};
constexpr Color loopEdge{255, 255, 255, 230};
constexpr Color playhead{255, 60, 50, 255};
constexpr int nameGap = MonoFont::advance;

Color faint(Color color)
{
    return {color.r, color.g, color.b, 38};
}

// Measures the same texts and gaps that paint draws, five texts with four gaps between them; a
// change to one needs the same change in the other, or the legend no longer ends at the margin.
int legendWidth()
{
    int width = OverlayCanvas::textWidth(legendHeading) + nameGap;
    for (const char* name : laneNames)
        width += OverlayCanvas::textWidth(name) + nameGap;
    return width - nameGap;
}

}  // namespace

// Paints back to front: later shapes cover earlier ones, so the order of the steps matters.
void TimelineStrip::paint(OverlayCanvas& canvas, const ShowPlace& place, const TimelineMarks& marks) const
{
    const int width = canvas.width();
    canvas.fillRect(0, top, width, bottom - top, backing);
    // The lanes: a faint track each, the hits on it.
    for (int lane = 0; lane < 4; ++lane)
        canvas.fillRect(left, laneTop(static_cast<TimelineMarks::Lane>(lane)), right - left, laneHeight,
                        faint(laneColors[lane]));
    for (const TimelineMarks::Hit& hit : marks.hits)
        canvas.fillRect(xOf(hit.frame), laneTop(hit.lane), 1, laneHeight, laneColors[static_cast<int>(hit.lane)]);
    // Scenes: a band each, with its name.
    const int bandTop = top + 4 + 4 * laneStep + 2;
    const int bandHeight = MonoFont::lineHeight;
    for (int scene = 0; scene < 3; ++scene) {
        const int x0 = xOf(sceneFirstFrame(static_cast<Scene>(scene)));
        // One past the column of the scene's last frame. The band is drawn a pixel short of it,
        // which leaves a dark line between neighbours.
        const int x1 = xOf(sceneLastFrame(static_cast<Scene>(scene))) + 1;
        canvas.fillRect(x0, bandTop, x1 - x0 - 1, bandHeight, sceneColors[scene]);
        static const char* names[3] = {"1 metaballs", "2 Life", "3 torus"};
        canvas.drawText(x0 + 4, bandTop, names[scene], textColor, x1 - 2);
    }
    // Song rows: ticks under the bands, longer every fourth row.
    for (std::size_t row = 0; row < marks.rowFrames.size(); ++row) {
        const int frame = marks.rowFrames[row];
        // Stopping here relies on the rows' frames being in ascending order.
        if (frame > lastFrame)
            break;
        canvas.fillRect(xOf(frame), bandTop + bandHeight + 1, 1, row % 4 == 0 ? 8 : 4, rowTick);
    }
    // The bottom line: the loop's frames under its start, the lanes' legend at the right.
    const int labelTop = bandTop + bandHeight + 12;
    // Right-aligned at the margin. From here on legendX also tells whether there is a legend: a
    // value of width or more means none is drawn.
    int legendX = width - margin - legendWidth();
    if (place.looping) {
        const int x0 = xOf(place.loopFirst);
        const int x1 = xOf(place.loopLast) + 1;
        // Shaded down to the bottom line, whose text stays clear.
        const int shadeHeight = labelTop - 2 - (top + 2);
        // A loop of one frame still shows: with x0 = 100 and x1 = 101 the two edges cover columns
        // 99 to 101.
        canvas.fillRect(x0, top + 2, x1 - x0, shadeHeight, loopShade);
        canvas.fillRect(x0, top + 2, 2, shadeHeight, loopEdge);
        canvas.fillRect(x1 - 2, top + 2, 2, shadeHeight, loopEdge);
        char range[48];
        std::snprintf(range, sizeof range, "loop %d-%d", place.loopFirst, place.loopLast);
        const int labelWidth = OverlayCanvas::textWidth(range);
        const int rightmost = legendX - 2 * nameGap - labelWidth;
        if (rightmost < 4)
            legendX = width;  // no room for both: the loop's frames matter more
        // The label starts under the loop's start and moves left where it would run into the
        // legend or the window's edge. The inner max keeps the upper bound from falling below 4,
        // since std::clamp needs ordered bounds.
        const int labelX = std::clamp(x0, 4, std::max(4, legendX < width ? rightmost : width - 4 - labelWidth));
        canvas.drawText(labelX, labelTop, range, textColor);
    }
    if (legendX < width)
        legendX = canvas.drawText(legendX, labelTop, legendHeading, dimText) + nameGap;
    for (int lane = 0; lane < 4 && legendX < width; ++lane)
        legendX = canvas.drawText(legendX, labelTop, laneNames[lane], laneColors[lane]) + nameGap;
    const int x = xOf(place.frame);
    // Three pixels centred on the frame's column, painted last so that nothing hides it.
    canvas.fillRect(x - 1, top, 3, bottom - top, playhead);
}
