/*
 * Each frame is reduced to per-pixel luminance, compared with the extremes kept for that pixel,
 * and then to at most two changes of the whole screen. addFrame drives this: follow judges one
 * pixel, together and screenChanges judge the frame's totals, and a ring of per-frame counts
 * yields the sum for the last second. Frames must arrive in order, since pixel trends and the last
 * screen direction carry over.
 */
#include "analysis/FlashCounter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Relative luminance of one 8-bit sRGB channel value, as WCAG 2 defines it.
float linearChannel(int value)
{
    const double c = value / 255.0;
    return static_cast<float>(c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
}

}  // namespace

FlashCounter::FlashCounter(int width, int height, int framesPerSecond)
    : pixelCount(width * height),
      framesPerSecond(framesPerSecond),
      trends(static_cast<size_t>(std::max(width * height, 0))),
      screenChangesOnFrame(static_cast<size_t>(std::max(framesPerSecond, 0)), 0)
{
    // The initialisers run before this check, so they clamp at 0 to keep a negative count from
    // becoming a huge vector size.
    if (width <= 0 || height <= 0 || framesPerSecond <= 0)
        throw std::invalid_argument("FlashCounter needs a positive size and frame rate");
    for (int value = 0; value < 256; ++value)
        luminanceOf[static_cast<size_t>(value)] = linearChannel(value);
}

int FlashCounter::follow(PixelTrend& trend, float luminance) const
{
    switch (trend.direction) {
    case 0:
        // Until a first change both extremes widen, so slow drift adds up: 0.30, 0.25, 0.36 leaves
        // low at 0.25 and completes a rise of 0.11.
        trend.low = std::min(trend.low, luminance);
        trend.high = std::max(trend.high, luminance);
        if (luminance - trend.low >= changeThreshold) {
            trend.direction = 1;
            trend.high = luminance;
            return trend.low < darkerBelow ? 1 : 0;
        }
        if (trend.high - luminance >= changeThreshold) {
            trend.direction = -1;
            trend.low = luminance;
            return luminance < darkerBelow ? -1 : 0;
        }
        return 0;
    case 1:
        if (luminance > trend.high) {
            trend.high = luminance;
        } else if (trend.high - luminance >= changeThreshold) {
            trend.direction = -1;
            trend.low = luminance;
            return luminance < darkerBelow ? -1 : 0;
        }
        return 0;
    default:
        if (luminance < trend.low) {
            trend.low = luminance;
        } else if (luminance - trend.low >= changeThreshold) {
            // The direction turns even when the darker state is too bright to count: a rise from
            // 0.85 to 0.96 returns 0, yet the pixel must fall next.
            const bool darkerBelowLimit = trend.low < darkerBelow;
            trend.direction = 1;
            trend.high = luminance;
            return darkerBelowLimit ? 1 : 0;
        }
        return 0;
    }
}

bool FlashCounter::together(int changed)
{
    largestTogether = std::max(largestTogether, static_cast<double>(changed) / pixelCount);
    // Multiplying keeps the test in whole numbers: of 100 pixels, 25 pass and 24 do not.
    return 4 * changed >= pixelCount;
}

int FlashCounter::screenChanges(bool up, bool down)
{
    // Separate quarters moved both ways, which makes one full flash; clearing the direction lets
    // the next change count whichever way it goes.
    if (up && down) {
        lastScreenChange = 0;
        return 2;
    }
    const int change = up ? 1 : (down ? -1 : 0);
    if (change == 0 || change == lastScreenChange)
        return 0;
    lastScreenChange = change;
    return 1;
}

void FlashCounter::addFrame(const std::uint8_t* pixels, int channels)
{
    int changedUp = 0;
    int changedDown = 0;
    double luminanceSum = 0.0;
    long long valueSum = 0;
    for (int pixel = 0; pixel < pixelCount; ++pixel) {
        const std::uint8_t* p = pixels + static_cast<size_t>(pixel) * channels;
        const float luminance = 0.2126f * luminanceOf[p[0]] + 0.7152f * luminanceOf[p[1]] + 0.0722f * luminanceOf[p[2]];
        luminanceSum += luminance;
        valueSum += p[0] + p[1] + p[2];
        PixelTrend& trend = trends[static_cast<size_t>(pixel)];
        // The first frame has nothing to compare with, so it only sets both extremes.
        if (frames == 0) {
            trend = {luminance, luminance, 0};
            continue;
        }
        const int change = follow(trend, luminance);
        changedUp += change > 0;
        changedDown += change < 0;
    }
    luminanceMean = luminanceSum / pixelCount;
    brightnessMean = static_cast<double>(valueSum) / (3.0 * 255.0 * pixelCount);

    largestTogether = 0.0;
    const bool up = together(changedUp);
    const bool down = together(changedDown);
    const int screenChangesNow = screenChanges(up, down);
    // This slot holds the count from exactly one second ago, which leaves the sum as the new one
    // enters; at 50 frames per second, frame 50 replaces frame 0.
    std::uint8_t& oldest = screenChangesOnFrame[static_cast<size_t>(frames % framesPerSecond)];
    screenChangesInSecond += screenChangesNow - oldest;
    oldest = static_cast<std::uint8_t>(screenChangesNow);

    // The strict comparison keeps the earliest of equally bad seconds, while the second test
    // records frame 0 even without flashes.
    if (flashesInLastSecond() > worst || worstEnd < 0) {
        worst = flashesInLastSecond();
        worstEnd = frames;
    }
    ++frames;
}
