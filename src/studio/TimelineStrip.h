#pragma once

#include "show/ShowNumbers.h"
#include "studio/OverlayCanvas.h"

#include <string>
#include <vector>

// What the timeline strip marks besides the scenes: the song's rows and the sync table's hits.
struct TimelineMarks {
    enum class Lane { Kick, Snare, Crash, SectionStart };
    struct Hit {
        int frame;
        Lane lane;
    };
    std::vector<int> rowFrames;  // the first frame of each song row, row 0 first
    std::vector<Hit> hits;
};

// The hits of the sync table in the Life vertex shader's source (between its "sync table
// begin" and "sync table end" lines: SAMPLES_PER_TICK, SYNC_FIRST_ROW and one uvec4 of tick
// masks per row, lanes kick, snare, crash, section start), as frames: a hit on tick t of row r
// is at sample (16 r + t) * SAMPLES_PER_TICK, shown from the first frame at or after it. A file
// without a readable table gives none.
std::vector<TimelineMarks::Hit> readSyncHits(const std::string& lifeShaderPath);

struct ShowPlace;

// The strip along the bottom of the studio's window that shows the whole show, and the mapping
// between its pixels and frames. Coordinates are window pixels with y down, as the mouse gives
// them. From the top: the sync table's lanes (kick, snare, crash, section start; named by the
// legend at the bottom right), the scenes as bands, the song's rows as ticks, and a line for the
// loop's frames and the legend; the loop range shaded, the playhead red.
class TimelineStrip {
public:
    static constexpr int height = 88;
    static constexpr int margin = 12;
    static constexpr int laneHeight = 6;
    static constexpr int laneStep = laneHeight + 2;

    void layout(int windowWidth, int windowHeight);

    bool contains(int x, int y) const;
    // The frame under x (clamped to the show).
    int frameAt(int x) const;
    // The pixel column that shows `frame` (several frames share a column in a narrow window).
    int xOf(int frame) const;
    // The top of lane `lane` (its hits are laneHeight pixels tall).
    int laneTop(TimelineMarks::Lane lane) const { return top + 4 + static_cast<int>(lane) * laneStep; }

    // Paints the strip as laid out last.
    void paint(OverlayCanvas& canvas, const ShowPlace& place, const TimelineMarks& marks) const;

    int left = margin;
    int right = frameWidth - margin;  // exclusive
    int top = frameHeight - height;
    int bottom = frameHeight;
};
