#include "studio/FrameTimeline.h"
#include "studio/Transport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records where the music was started; its position is whatever the test says it reached.
class ScriptedSound : public ClockSound {
public:
    void playFrom(std::int64_t microseconds) override
    {
        starts.push_back(microseconds);
        position = microseconds;
        isPlaying = true;
    }
    void stop() override { isPlaying = false; }
    bool playing() const override { return isPlaying; }
    std::int64_t playedMicroseconds() const override { return position; }

    void reach(int frame) { position = microsecondsAtFrame(frame); }

    std::vector<std::int64_t> starts;
    std::int64_t position = 0;
    bool isPlaying = false;
};

class TransportTest : public ::testing::Test {
protected:
    std::int64_t wall = 0;
    ScriptedSound sound;
    MasterClock clock{&sound, [this] { return wall; }};
};

TEST_F(TransportTest, TimelineCommandsWhilePaused)
{
    const struct {
        int from;
        StudioCommand command;
        int to;
    } cases[] = {
        {900, StudioCommand::BackOneSecond, 850},
        {10, StudioCommand::BackOneSecond, 0},
        {900, StudioCommand::ForwardOneSecond, 950},
        {2390, StudioCommand::ForwardOneSecond, 2400},
        {900, StudioCommand::BackTenSeconds, 400},
        {900, StudioCommand::ForwardTenSeconds, 1400},
        {2000, StudioCommand::ForwardTenSeconds, 2400},
        // Inside a scene, Page Up goes to its start; at the start, to the previous scene's.
        {900, StudioCommand::PreviousSceneStart, 801},
        {801, StudioCommand::PreviousSceneStart, 0},
        {1601, StudioCommand::PreviousSceneStart, 801},
        {1700, StudioCommand::PreviousSceneStart, 1601},
        {2400, StudioCommand::PreviousSceneStart, 1601},
        {1600, StudioCommand::PreviousSceneStart, 801},
        {400, StudioCommand::PreviousSceneStart, 0},
        {0, StudioCommand::PreviousSceneStart, 0},
        {0, StudioCommand::NextSceneStart, 801},
        {800, StudioCommand::NextSceneStart, 801},
        {801, StudioCommand::NextSceneStart, 1601},
        {2000, StudioCommand::NextSceneStart, 2400},
        {1234, StudioCommand::FirstFrame, 0},
        {1234, StudioCommand::LastFrame, 2400},
        {800, StudioCommand::NextFrame, 801},
        {801, StudioCommand::PreviousFrame, 800},
        {0, StudioCommand::PreviousFrame, 0},
        {2400, StudioCommand::NextFrame, 2400},
    };
    for (const auto& c : cases) {
        Transport transport(clock, c.from, true, false);
        transport.apply(c.command);
        EXPECT_EQ(transport.frame(), c.to) << "from " << c.from << ", command " << static_cast<int>(c.command);
        EXPECT_TRUE(transport.paused());
    }
    EXPECT_TRUE(sound.starts.empty());
}

TEST_F(TransportTest, SeeksWhilePlayingRestartTheMusicAtTheNewFrame)
{
    Transport transport(clock, 1000, false, false);
    transport.apply(StudioCommand::ForwardTenSeconds);
    transport.apply(StudioCommand::PreviousSceneStart);
    EXPECT_FALSE(transport.paused());
    EXPECT_EQ(sound.starts, (std::vector<std::int64_t>{20000000, 30000000, 16020000}));  // scene 2's start
    EXPECT_EQ(transport.update(), 801);
}

TEST_F(TransportTest, OneFrameStepsPauseOnTheShownFrameFirst)
{
    Transport transport(clock, 100, false, false);
    sound.reach(130);
    EXPECT_EQ(transport.update(), 130);
    transport.apply(StudioCommand::NextFrame);
    EXPECT_TRUE(transport.paused());
    EXPECT_FALSE(sound.playing());
    EXPECT_EQ(transport.frame(), 131);
    transport.apply(StudioCommand::TogglePause);
    EXPECT_EQ(sound.starts.back(), microsecondsAtFrame(131));
}

TEST_F(TransportTest, PlayingPastTheEndPausesOnTheLastFrameAndPlayResumesFromTheStart)
{
    Transport transport(clock, 2390, false, false);
    sound.reach(2400);
    EXPECT_EQ(transport.update(), 2400);
    EXPECT_FALSE(transport.paused());
    sound.reach(2403);
    EXPECT_EQ(transport.update(), 2400);
    EXPECT_TRUE(transport.paused());
    transport.apply(StudioCommand::TogglePause);
    EXPECT_EQ(transport.frame(), 0);
    EXPECT_EQ(sound.starts.back(), 0);
}

TEST_F(TransportTest, LoopReplaysTheSceneOfTheCurrentFrame)
{
    Transport transport(clock, 1500, false, true);
    sound.reach(1600);
    EXPECT_EQ(transport.update(), 1600);
    sound.reach(1602);
    EXPECT_EQ(transport.update(), 801);
    EXPECT_EQ(sound.starts.back(), microsecondsAtFrame(801));
    EXPECT_FALSE(transport.paused());

    // The last scene loops at the end of the show instead of pausing there.
    transport.seek(2399);
    sound.reach(2401);
    EXPECT_EQ(transport.update(), 1601);
    EXPECT_FALSE(transport.paused());

    transport.apply(StudioCommand::ToggleLoop);
    sound.reach(2401);
    EXPECT_EQ(transport.update(), 2400);
    EXPECT_TRUE(transport.paused());
}

// A loop of one frame shows that frame again and again, wherever it is: on either side of a
// scene boundary, at the ends of the show; whether the clock reports the next frame or is late.
TEST_F(TransportTest, AOneFrameLoopStaysOnItsFrame)
{
    for (int frame : {0, 800, 801, 1600, 1601, 2400}) {
        Transport transport(clock, frame, true, false);
        transport.setLoopRange(frame, frame);
        transport.play();
        for (int late : {1, 2, 1}) {
            sound.reach(frame + late);
            EXPECT_EQ(transport.update(), frame) << "loop on frame " << frame << ", clock " << late << " ahead";
            EXPECT_FALSE(transport.paused()) << frame;
            EXPECT_EQ(sound.starts.back(), microsecondsAtFrame(frame)) << frame;
        }
    }
}

// I and O mark the range and L loops it, in that natural order; a playhead outside the range
// comes back into it instead of running on to the end of the show.
TEST_F(TransportTest, InOutThenLoopLoopsTheRangeWhereverThePlayheadIs)
{
    Transport transport(clock, 1000, true, false);
    transport.apply(StudioCommand::SetLoopIn);
    transport.seek(1100);
    transport.apply(StudioCommand::SetLoopOut);
    EXPECT_FALSE(transport.looping());
    transport.apply(StudioCommand::ToggleLoop);
    ASSERT_TRUE(transport.looping());
    EXPECT_EQ(transport.loopRange(), (Transport::Range{1000, 1100}));

    const struct {
        int from;
        int reached;
        int shown;
    } cases[] = {
        {1050, 1101, 1000},  // the end of the range
        {1500, 1501, 1000},  // after the range
        {900, 901, 901},     // before it: plays into it
        {2399, 2401, 1000},  // after it, at the end of the show
    };
    for (const auto& c : cases) {
        transport.seek(c.from);
        transport.play();
        sound.reach(c.reached);
        EXPECT_EQ(transport.update(), c.shown) << "from " << c.from;
        EXPECT_FALSE(transport.paused()) << "from " << c.from;
        transport.pause();
    }
}

// Snapped to rows (just under 50 frames), marks lie on row lines; a mark beyond the other end
// takes it along to the whole row it falls in.
TEST(TransportSnapTest, MarksSnapToRowsAndTakeTheOtherEndAlong)
{
    ScriptedSound sound;
    MasterClock clock{&sound, [] { return std::int64_t{0}; }};
    Transport transport(clock, 1010, true, false);
    transport.snapping().setSong(16 * samplesPerTick, samplesPerTick);
    const struct {
        int at;
        StudioCommand mark;
        Transport::Range range;
    } steps[] = {
        {1010, StudioCommand::SetLoopIn, {1000, 1600}},   // the out end is the scene's until set
        {1140, StudioCommand::SetLoopOut, {1000, 1149}},  // the line nearest after 1140 is 1150
        {900, StudioCommand::SetLoopOut, {900, 949}},     // before the in mark: its row alone
        {1230, StudioCommand::SetLoopIn, {1250, 1299}},   // past the out mark: the row from its line
        {1260, StudioCommand::SetLoopOut, {1250, 1299}},  // at least the one row
    };
    for (const auto& step : steps) {
        transport.seek(step.at);
        transport.apply(step.mark);
        EXPECT_EQ(transport.loopRange().first, step.range.first) << step.at;
        EXPECT_EQ(transport.loopRange().last, step.range.last) << step.at;
    }
}

}  // namespace
