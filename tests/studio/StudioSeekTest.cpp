#include "capture/FrameReader.h"
#include "capture/ShowCapture.h"
#include "studio/Studio.h"
#include "support/DisplayConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {

using Picture = std::vector<std::uint8_t>;

// Frames in every scene and on both sides of the scene boundaries.
const std::set<int> referenceFrames = {0, 400, 799, 800, 801, 1200, 1599, 1600, 1601, 2000, 2400};

// Sought in an order that jumps back across scenes (the torus scene leaves GL settings that the
// earlier scenes must not inherit), forward from a scene-1 frame into scene 3, onto the frame
// already shown, and plays on across both boundaries frame by frame.
const int seekOrder[] = {1601, 801, 2400, 800, 1600, 0, 1200, 2000, 400, 2000, 2400,
                         799,  800, 801,  1599, 1600, 1601};

std::size_t differingBytes(const Picture& a, const Picture& b)
{
    if (a.size() != b.size())
        return std::max(a.size(), b.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i] ? 1 : 0;
    return count;
}

class StudioSeekTest : public ::testing::Test {
protected:
    // The reference: demo-capture's renderer, playing every frame from frame 0 with the show's
    // own automaton step (and drawing only these frames), where the studio replays from its
    // saved generations on a scratch grid.
    static void SetUpTestSuite()
    {
        if (std::getenv("DISPLAY") == nullptr || !holdDisplayConnection())
            return;
        ShowCapture capture;
        capture.run(
            *referenceFrames.rbegin(), [](int frame) { return referenceFrames.count(frame) > 0; },
            [](int frame, const Picture& rgba) { references[frame] = rgba; });
    }

    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "studio tests need an X display: run them under xvfb-run";
        ASSERT_EQ(references.size(), referenceFrames.size()) << "the reference capture failed";
    }

    static inline std::map<int, Picture> references;
};

TEST_F(StudioSeekTest, EverySeekShowsThePictureOfACapturePlayedFromFrameZero)
{
    StudioOptions options;
    options.startFrame = 2000;  // started cold, straight into scene 3
    options.paused = true;
    Studio studio(options);
    FrameReader reader(frameWidth, frameHeight);

    studio.drawCurrentFrame();
    EXPECT_EQ(differingBytes(reader.readUpright(), references.at(2000)), 0u) << "start frame 2000";
    for (int frame : seekOrder) {
        studio.seek(frame);
        studio.drawCurrentFrame();
        EXPECT_EQ(differingBytes(reader.readUpright(), references.at(frame)), 0u) << "frame " << frame;
    }
    // Each generation was replayed once, plus less than a snapshot interval per seek.
    const long seeks = static_cast<long>(std::size(seekOrder)) + 1;
    EXPECT_LE(studio.framePlayer().replayedSteps(), 1599 + seeks * (FramePlayer::snapshotInterval - 1));
}

}  // namespace
