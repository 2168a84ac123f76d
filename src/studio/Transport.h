#pragma once

#include "studio/MasterClock.h"
#include "studio/StudioCommand.h"

// The studio's place on the timeline and what moves it: the timeline commands, and while
// playing the master clock. It decides which frame is shown; drawing it is someone else's job.
//
// - Seeks (seconds, scene starts, first and last frame) keep playing or paused as it was.
// - One-frame steps pause first: stepping only makes sense on a still picture.
// - Playing past the end shows the last frame and pauses there; resuming from the last frame
//   plays from the start.
// - Looping replays the scene of the current frame: once the clock passes that scene's last
//   frame, play goes on from its first frame. A seek into another scene loops that one.
class Transport {
public:
    Transport(MasterClock& clock, int startFrame, bool startPaused, bool looping);

    // Timeline commands; ReloadAll and Quit are not about the timeline and do nothing here.
    void apply(StudioCommand command);
    // Shows `frame` (clamped to the show) next, playing on from there if playing.
    void seek(int frame);
    void pause();
    void play();
    // Restarts the clock at the current frame (after the music was rendered again).
    void restartClock();

    // While playing, follows the clock; returns the frame to show now.
    int update();

    int frame() const { return current; }
    bool paused() const { return !clock.running(); }
    bool looping() const { return loop; }

private:
    MasterClock& clock;
    int current;
    bool loop;
};
