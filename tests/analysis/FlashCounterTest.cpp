#include "analysis/FlashCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr int width = 40;
constexpr int height = 10;
constexpr int pixels = width * height;

// Grey levels and their relative luminance: 0 -> 0, 85 -> 0.091, 95 -> 0.114, 240 -> 0.871,
// 255 -> 1.
using Grey = std::function<std::uint8_t(int frame, int pixel)>;

FlashCounter run(const Grey& grey, int frames)
{
    FlashCounter counter(width, height, 50);
    std::vector<std::uint8_t> rgba(pixels * 4, 255);
    for (int frame = 0; frame < frames; ++frame) {
        for (int pixel = 0; pixel < pixels; ++pixel)
            for (int c = 0; c < 3; ++c)
                rgba[pixel * 4 + c] = grey(frame, pixel);
        counter.addFrame(rgba.data(), 4);
    }
    return counter;
}

// `dark` and `light` alternate every `frames` frames on the first `area` pixels; the rest stays dark.
Grey blinking(int frames, int area, std::uint8_t dark = 0, std::uint8_t light = 255)
{
    return [=](int frame, int pixel) { return pixel < area && (frame / frames) % 2 == 1 ? light : dark; };
}

TEST(FlashCounterTest, CountsFlashesPerSecondOverAQuarterOfTheScreen)
{
    const struct {
        const char* what;
        Grey grey;
        int flashes;
    } cases[] = {
        {"the whole screen, 8 changes a second", blinking(6, pixels), 4},
        {"the whole screen, 6 changes a second", blinking(8, pixels), 3},
        {"a quarter of the screen", blinking(6, pixels / 4), 4},
        {"a fifth of the screen", blinking(5, pixels / 5), 0},
        {"a change of 0.114", blinking(6, pixels, 0, 95), 4},
        {"a change of 0.091 only", blinking(6, pixels, 0, 85), 0},
        {"between 0.87 and 1 (the darker state not below 0.8)", blinking(6, pixels, 240, 255), 0},
        {"a still picture", blinking(1000, pixels), 0},
        {"one change from dark to light", blinking(100, pixels), 0},
        {"dark, light, dark once", [](int frame, int) { return frame >= 10 && frame < 20 ? 255 : 0; }, 1},
        // Twice: one half lights up, then the other, then both go dark together. Two changes
        // up one after the other are one change up, so that makes two flashes, not three.
        {"lighter, lighter again, dark; twice",
         [](int frame, int pixel) {
             const int late = 3 * (pixel % 2);
             return (frame >= 10 + late && frame < 20) || (frame >= 25 + late && frame < 35) ? 255 : 0;
         },
         2},
        // Each pixel changes 5 times a second, in step or each at its own time, a twentieth of
        // them per frame: a field of cells turning on and off does not flash the screen.
        {"pixels blinking in step", blinking(10, pixels), 2},
        {"pixels blinking out of step", [](int frame, int pixel) { return ((frame + pixel % 20) / 10) % 2 == 1 ? 255 : 0; }, 0},
    };
    for (const auto& c : cases) {
        const FlashCounter counter = run(c.grey, 200);
        EXPECT_EQ(counter.worstFlashes(), c.flashes) << c.what;
    }
}

TEST(FlashCounterTest, AChangeSpreadOverSeveralFramesCountsOnce)
{
    // Up from 0 to 0.87 over 12 frames and down again, twice a second: each ramp is one change,
    // although no single frame changes by 0.1 near the dark end.
    const Grey ramps = [](int frame, int) {
        const int phase = frame % 25;
        const int step = phase < 12 ? phase : 24 - phase;
        return static_cast<std::uint8_t>(step * 20);
    };
    EXPECT_EQ(run(ramps, 200).worstFlashes(), 2);
}

TEST(FlashCounterTest, OnlyTheLastSecondCounts)
{
    // Six flashes in the first second, then a still picture.
    const Grey burst = [](int frame, int) { return frame < 50 && (frame / 4) % 2 == 1 ? 255 : 0; };
    FlashCounter counter = run(burst, 120);
    EXPECT_EQ(counter.worstFlashes(), 6);
    EXPECT_LE(counter.worstSecondEnd(), 52);
    EXPECT_EQ(counter.flashesInLastSecond(), 0);
}

TEST(FlashCounterTest, MeasuresTheFramesMeanLuminanceAndBrightness)
{
    const FlashCounter counter = run([](int, int pixel) { return pixel < pixels / 2 ? 255 : 0; }, 1);
    EXPECT_DOUBLE_EQ(counter.meanLuminance(), 0.5);
    EXPECT_DOUBLE_EQ(counter.meanBrightness(), 0.5);
}

}  // namespace
