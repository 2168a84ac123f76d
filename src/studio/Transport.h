#pragma once

#include "studio/MasterClock.h"
#include "studio/SongSnap.h"
#include "studio/StudioCommand.h"

#include <optional>

// The studio's place on the timeline and what moves it: the timeline commands, and while
// playing the master clock. It decides which frame is shown; drawing it is someone else's job.
//
// - Seeks (seconds, scene starts, first and last frame) keep playing or paused as it was.
// - One-frame steps pause first: stepping only makes sense on a still picture.
// - Playing past the end shows the last frame and pauses there; resuming from the last frame
//   plays from the start.
// - Looping replays a range: the loop range when one is set (in and out points), else the scene
//   of the current frame (a seek into another scene loops that one). Once the clock passes the
//   range's last frame (wherever it started), play goes on from its first frame.
// - Loop marks and ranges snap to the song's grid (rows, ticks or off: snapping()); a snapped
//   mark lies on a line, so an out mark ends the loop on the frame before its line.
class Transport {
public:
    Transport(MasterClock& clock, int startFrame, bool startPaused, bool looping);

    // Timeline commands; ReloadAll and Quit are not about the timeline and do nothing here.
    void apply(StudioCommand command);
    // Shows `frame` (clamped to the show) next, playing on from there if playing.
    void seek(int frame);
    void pause();
    void play();
    // Plays on from `microseconds` into the music, if playing (after the music was rendered
    // again: it goes on from the very sample it had reached).
    void resumeAt(std::int64_t microseconds);

    // While playing, follows the clock; returns the frame to show now.
    int update();

    // Set the loop range's first or last frame at the current frame (the nearest line when
    // snapping); looping stays as it was (L switches it). A range needs both ends; the end not set
    // yet is the current scene's, and an end set beyond the other one takes it along.
    void setLoopIn();
    void setLoopOut();
    // Sets the whole range (ends in any order, each snapped) and switches looping on.
    void setLoopRange(int first, int last);
    // Back to looping whole scenes.
    void clearLoopRange();

    struct Range {
        int first;
        int last;
        bool operator==(const Range&) const = default;
    };
    // The frames a loop replays now.
    Range loopRange() const;
    bool hasLoopRange() const { return range.has_value(); }

    // The song's grid the marks and scrubs snap to; it snaps nothing until given the song.
    SongSnap& snapping() { return snap; }
    const SongSnap& snapping() const { return snap; }

    int frame() const { return current; }
    bool paused() const { return !clock.running(); }
    bool looping() const { return loop; }

private:
    void setRange(int first, int last);

    MasterClock& clock;
    int current;
    bool loop;
    std::optional<Range> range;
    SongSnap snap;
};
