#include "StudioWorkspace.h"

#include "capture/FrameReader.h"

#include <gtest/gtest.h>

namespace {

using StudioPrepareTest = StudioWorkspace;

// Paused, the studio spends its idle turns on the automaton's snapshots: a seek to the last
// frame afterwards replays less than a snapshot interval and shows the same picture as a cold one.
TEST_F(StudioPrepareTest, IdleTimeMakesSnapshotsAndSeeksStayExact)
{
    std::vector<std::uint8_t> cold;
    {
        Studio studio(pausedAt(2400), testClock());
        studio.drawCurrentFrame();
        cold = FrameReader(frameWidth, frameHeight).readUpright();
    }
    Studio studio(pausedAt(300), testClock());
    for (int turn = 0; turn < 200; ++turn)
        studio.runOnce();
    const long before = studio.framePlayer().replayedSteps();
    studio.seek(2400);
    studio.drawCurrentFrame();
    EXPECT_LT(studio.framePlayer().replayedSteps() - before, FramePlayer::snapshotInterval);
    EXPECT_EQ(FrameReader(frameWidth, frameHeight).readUpright(), cold);
    studio.seek(300);  // and back into scene 1, whose state the preparation disturbed
    studio.runOnce();
    studio.seek(1234);
    studio.drawCurrentFrame();
    const std::vector<std::uint8_t> warm = FrameReader(frameWidth, frameHeight).readUpright();
    Studio fresh(pausedAt(1234), testClock());
    fresh.drawCurrentFrame();
    EXPECT_EQ(FrameReader(frameWidth, frameHeight).readUpright(), warm);
}

}  // namespace
