#pragma once

#include "show/FrameLoop.h"
#include "show/Show.h"

#include <array>

// The show's frames in the browser, stepped through the show's frame loop one call at a time.
// The page's clock is the music: when it has moved on by more than one frame, the frames in
// between are skipped, yet each still does the work later frames depend on (the Life scene's
// seed, one automaton generation per frame), so every frame drawn is the desktop's picture of
// that frame.
class ShowPlayer : private FrameLoop::FrameHooks {
public:
    struct SceneCount {
        int drawn = 0;
        int skipped = 0;
    };

    ShowPlayer() = default;
    ShowPlayer(const ShowPlayer&) = delete;
    ShowPlayer& operator=(const ShowPlayer&) = delete;

    // The next frame to draw; displayedFrames once the show is over.
    int nextFrame() const { return loop.frame(); }
    bool ended() const { return loop.over(); }

    // Draws the next frame, whatever the time.
    void drawNext() { loop.step(); }
    // Skips the next frame, doing only what later frames depend on.
    void skipNext();
    // Skips up to `frame` (the last frame at most) and draws it; draws nothing when `frame` was
    // drawn already.
    void showFrame(int frame);

    // Frames drawn and skipped per scene (metaballs, Life, torus).
    std::array<SceneCount, 3> sceneCounts{};

    Show show;

private:
    void frameDrawn(const SceneClock& now) override;
    SceneCount& countOf(Scene scene);

    FrameLoop loop{show, *this};
};
