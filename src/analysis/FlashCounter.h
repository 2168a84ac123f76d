#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Counts general flashes in a sequence of frames, after WCAG 2.3.1: a flash is a pair of
// opposing changes of relative luminance of 0.1 or more (a tenth of the maximum), where the
// darker state is below 0.8, made together by a quarter of the screen or more; a second may
// hold at most three of them.
//
// Each pixel is followed on its own: it changes once its luminance has moved 0.1 away from its
// last extreme, however many frames that took, and its changes alternate in direction. The
// screen changes up (or down) on a frame where the pixels that complete a change up (down) on
// that frame cover a quarter of it, wherever they lie, and its changes count only as they
// alternate in direction; a second's flashes are half its screen changes, rounded down. Pixels that change at different times, such as cells of the automaton
// turning on and off or a texture passing by, do not make the screen change. A fade of the
// whole screen does, as its pixels complete their change together; one whose pixels complete
// it on different frames, say a slow fade of a picture of many brightnesses, is not counted.
class FlashCounter {
public:
    static constexpr float changeThreshold = 0.1f;
    static constexpr float darkerBelow = 0.8f;

    FlashCounter(int width, int height, int framesPerSecond);

    // One frame of 8-bit sRGB pixels, `channels` bytes each (3 or 4, alpha ignored).
    void addFrame(const std::uint8_t* pixels, int channels);

    // In the second that ends with the last frame added.
    int flashesInLastSecond() const { return screenChangesInSecond / 2; }
    // The worst second so far and the frame it ended with (-1 before the first frame).
    int worstFlashes() const { return worst; }
    int worstSecondEnd() const { return worstEnd; }
    int framesAdded() const { return frames; }

    // The last frame's mean relative luminance (0..1) and mean sRGB value (0..1, all channels),
    // and the larger share of the screen that changed together up or down on it (0..1).
    double meanLuminance() const { return luminanceMean; }
    double meanBrightness() const { return brightnessMean; }
    double changedTogether() const { return largestTogether; }

private:
    struct PixelTrend {
        float low;
        float high;
        std::int8_t direction;  // of its last change: +1 up, -1 down, 0 none yet
    };

    // +1 or -1 when the pixel completes a counted change in this frame, else 0.
    int follow(PixelTrend& trend, float luminance) const;
    // Whether `changed` pixels cover a quarter of the screen.
    bool together(int changed);
    // The screen changes on this frame that count (0, 1 or 2).
    int screenChanges(bool up, bool down);

    int pixelCount;
    int framesPerSecond;
    int frames = 0;
    int worst = 0;
    int worstEnd = -1;
    double luminanceMean = 0.0;
    double brightnessMean = 0.0;
    double largestTogether = 0.0;
    int lastScreenChange = 0;  // +1 up, -1 down, 0 none yet (or both at once)
    std::array<float, 256> luminanceOf{};
    std::vector<PixelTrend> trends;
    // Screen changes on each of the last framesPerSecond frames, and their sum.
    std::vector<std::uint8_t> screenChangesOnFrame;
    int screenChangesInSecond = 0;
};
