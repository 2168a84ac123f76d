// The Life scenes in the show's own frames, as the audience sees them: the cut from scene 1's
// mosaic carries the picture on, scene 2 is lit, and the show ends on the torus scene's
// background colour. The frames between those looked at only advance the automaton.
#include "show/SceneClock.h"
#include "show/Show.h"
#include "support/GlTestContext.h"

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

using LifeScenesTest = GlTest;

// Per channel, over the window's RGB, in 0..1.
double meanDistanceTo(const std::vector<float>& picture, const std::array<float, 3>& colour)
{
    double sum = 0.0;
    for (size_t i = 0; i < picture.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            sum += std::abs(picture[i + c] - colour[c]);
    return sum / static_cast<double>(picture.size() / 4 * 3);
}

double meanDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            sum += std::abs(a[i + c] - b[i + c]);
    return sum / static_cast<double>(a.size() / 4 * 3);
}

TEST_F(LifeScenesTest, TheCutCarriesTheMosaicScene2IsLitAndTheShowEndsOnTheTorusBackground)
{
    // The state a show starts from, whatever the test before left.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    Show show;
    const std::set<int> looked = {800, 801, 1000, 1300, 1590, 2400};
    std::map<int, std::vector<float>> pictures;
    for (SceneClock clock; clock.frame() <= 2400; clock.advance()) {
        if (looked.count(clock.frame()) == 0) {
            show.advanceWithoutPicture(clock.value());
            continue;
        }
        show.drawFrame(clock.value());
        pictures[clock.frame()] = readPixels(0, 0, 1280, 720);
    }

    EXPECT_LE(meanDifference(pictures[800], pictures[801]), 30.0 / 255.0) << "the cut into scene 2";
    for (int frame : {1000, 1300, 1590})
        EXPECT_GE(meanDistanceTo(pictures[frame], {0.0f, 0.0f, 0.0f}), 40.0 / 255.0) << "frame " << frame;
    // TorusScene's clear colour.
    EXPECT_LE(meanDistanceTo(pictures[2400], {0.15f, 0.1f, 0.1f}), 12.0 / 255.0) << "the last frame";
}

}  // namespace
