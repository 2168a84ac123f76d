#include "StudioWorkspace.h"
#include "support/WaveRecording.h"

#include "studio/FrameTimeline.h"
#include "studio/SongSnap.h"
#include "studio/TimelineStrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

// Ranges in failure messages as frames.
void PrintTo(const Transport::Range& range, std::ostream* out) { *out << range.first << "-" << range.last; }

namespace {

// The song's grid: a row is 16 ticks of 2756 samples, 44096 samples, just under 50 frames.
constexpr std::int64_t tickSamples = samplesPerTick;
constexpr std::int64_t rowSamples = 16 * tickSamples;

int rowLine(int row) { return static_cast<int>((row * rowSamples + samplesPerFrame - 1) / samplesPerFrame); }
int tickLine(int tick) { return static_cast<int>((tick * tickSamples + samplesPerFrame - 1) / samplesPerFrame); }

SongSnap snapTo(SongSnap::Mode mode)
{
    SongSnap snap;
    snap.setSong(rowSamples, tickSamples);
    snap.setMode(mode);
    return snap;
}

TEST(SongSnapTest, FramesGoToTheNearestLineOfTheGrid)
{
    ASSERT_EQ(rowLine(16), 800);
    ASSERT_EQ(rowLine(17), 850);
    const struct {
        SongSnap::Mode mode;
        int frame;
        int nearest;
    } cases[] = {
        {SongSnap::Mode::Rows, 0, 0},          {SongSnap::Mode::Rows, 824, rowLine(16)},
        {SongSnap::Mode::Rows, 826, rowLine(17)}, {SongSnap::Mode::Rows, 801, 800},
        {SongSnap::Mode::Rows, 2400, 2400},    {SongSnap::Mode::Rows, 2390, rowLine(48)},
        {SongSnap::Mode::Ticks, 801, tickLine(256)}, {SongSnap::Mode::Ticks, 803, tickLine(257)},
        {SongSnap::Mode::Ticks, 1000, tickLine(320)}, {SongSnap::Mode::Off, 823, 823},
    };
    for (const auto& c : cases)
        EXPECT_EQ(snapTo(c.mode).nearest(c.frame), c.nearest) << static_cast<int>(c.mode) << " " << c.frame;
    SongSnap unknownSong;
    EXPECT_EQ(unknownSong.nearest(823), 823) << "no song, no grid";
}

// A snapped range runs from a line to the frame before a line, and holds at least one cell.
TEST(SongSnapTest, ARangeRunsFromLineToLine)
{
    const SongSnap rows = snapTo(SongSnap::Mode::Rows);
    const struct {
        int first;
        int last;
        SongSnap::Span span;
    } cases[] = {
        {805, 1045, {800, 1049}},  {1045, 805, {800, 1049}}, {810, 812, {800, 849}},
        {2300, 2400, {rowLine(46), 2400}}, {0, 0, {0, 49}},
    };
    for (const auto& c : cases) {
        const SongSnap::Span span = rows.span(c.first, c.last);
        EXPECT_EQ(span.first, c.span.first) << c.first << "-" << c.last;
        EXPECT_EQ(span.last, c.span.last) << c.first << "-" << c.last;
    }
    const SongSnap::Span exact = snapTo(SongSnap::Mode::Off).span(1045, 805);
    EXPECT_EQ(exact.first, 805);
    EXPECT_EQ(exact.last, 1045);
}

class StudioLoopTest : public StudioWorkspace {
protected:
    std::unique_ptr<Studio> studioAt(int frame, SongSnap::Mode snapping)
    {
        StudioOptions options = pausedAt(frame);
        options.programFolder = demoBinaryDir();
        auto studio = std::make_unique<Studio>(options, testClock());
        studio->snapping().setMode(snapping);
        studio->execute(StudioCommand::ToggleTimeline);
        return studio;
    }
};

// The frame a column of the strip stands for, worked out apart from the strip: the first and the
// last column are the first and the last frame, the nearest frame in between.
int frameUnderColumn(const TimelineStrip& strip, int x)
{
    const double place = static_cast<double>(x - strip.left) / (strip.right - strip.left - 1);
    return std::clamp(static_cast<int>(std::lround(place * lastFrame)), 0, lastFrame);
}

// Left to right, right to left, back over the start and off both ends: at every move the loop
// is the frames between the pointer's place at the press and its place now.
TEST_F(StudioLoopTest, ARightDragLoopsTheFramesUnderThePointerEitherWay)
{
    auto studio = studioAt(100, SongSnap::Mode::Off);
    const TimelineStrip& strip = studio->studioOverlay().strip();
    const int y = strip.top + 30;
    const std::vector<std::vector<int>> gestures = {
        {500, 550, 600, 650, 700}, {700, 650, 600, 550, 500}, {640, 700, 580, 641, 639}, {300, 0, 2000}};
    for (const std::vector<int>& gesture : gestures) {
        const int anchor = frameUnderColumn(strip, gesture.front());
        studio->mousePressed(gesture.front(), y, true);
        for (std::size_t move = 0; move < gesture.size(); ++move) {
            const int x = gesture[move];
            if (move + 1 == gesture.size())
                studio->mouseReleased(x, y, true);
            else
                studio->mouseMoved(x, y);
            const int under = frameUnderColumn(strip, x);
            EXPECT_EQ(studio->loopRange(), (Transport::Range{std::min(anchor, under), std::max(anchor, under)}))
                << "from x " << gesture.front() << " to x " << x;
        }
        EXPECT_TRUE(studio->looping());
    }
}

// Marks, drags and scrubs land on the song's rows; S goes to ticks, then off, then rows again.
TEST_F(StudioLoopTest, MarksDragsAndScrubsSnapToTheSongsGrid)
{
    auto studio = studioAt(1010, SongSnap::Mode::Rows);
    const TimelineStrip& strip = studio->studioOverlay().strip();
    const int y = strip.top + 30;
    studio->execute(StudioCommand::SetLoopIn);
    studio->seek(1140);
    studio->execute(StudioCommand::SetLoopOut);
    EXPECT_EQ(studio->loopRange(), (Transport::Range{rowLine(20), rowLine(23) - 1}));

    studio->mousePressed(strip.xOf(1470), y, true);
    studio->mouseReleased(strip.xOf(1330), y, true);
    EXPECT_EQ(studio->loopRange(), (Transport::Range{rowLine(27), rowLine(29) - 1}));

    studio->mousePressed(strip.xOf(1580), y, false);
    EXPECT_EQ(studio->frame(), rowLine(32));
    studio->mouseMoved(strip.xOf(1630), y);
    EXPECT_EQ(studio->frame(), rowLine(33));
    studio->mouseReleased(strip.xOf(1630), y, false);

    studio->execute(StudioCommand::CycleSnapping);
    EXPECT_EQ(studio->snapping().mode(), SongSnap::Mode::Ticks);
    EXPECT_NE(studio->overlayContent().notice.find("ticks"), std::string::npos) << studio->overlayContent().notice;
    studio->seek(1001);
    studio->execute(StudioCommand::SetLoopIn);
    EXPECT_EQ(studio->loopRange().first, tickLine(320));
    studio->execute(StudioCommand::CycleSnapping);
    EXPECT_EQ(studio->snapping().mode(), SongSnap::Mode::Off);
    studio->execute(StudioCommand::SetLoopIn);
    EXPECT_EQ(studio->loopRange().first, 1001);
    studio->execute(StudioCommand::CycleSnapping);
    EXPECT_EQ(studio->snapping().mode(), SongSnap::Mode::Rows);
}

// The same 16-bit mono samples as `song` from frame `first`'s first sample to frame `last`'s
// last, silence past the song's end.
std::vector<std::int16_t> songFrames(const Studio& studio, int first, int last)
{
    const std::vector<std::int16_t>& song = studio.soundtrack().synthesizer().renderedSongs.front();
    std::vector<std::int16_t> expected;
    for (std::size_t sample = std::size_t(first) * samplesPerFrame; sample < std::size_t(last + 1) * samplesPerFrame;
         ++sample)
        expected.push_back(sample < song.size() ? song[sample] : 0);
    return expected;
}

// E saves the loop's music at once and its clip in the background, as demo-capture makes it;
// a second export keeps the first pair.
TEST_F(StudioLoopTest, TheLoopIsSavedAsItsMusicAndAClip)
{
    auto studio = studioAt(1200, SongSnap::Mode::Off);
    studio->execute(StudioCommand::SetLoopIn);
    studio->seek(1209);
    studio->execute(StudioCommand::SetLoopOut);
    testing::internal::CaptureStdout();
    studio->execute(StudioCommand::ExportLoop);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("loop-1200-1209.wav"), std::string::npos) << said;
    EXPECT_NE(studio->overlayContent().notice.find("loop-1200-1209.mp4"), std::string::npos)
        << studio->overlayContent().notice;

    const WaveRecording wave = readWave(files.path / "loop-1200-1209.wav");
    ASSERT_TRUE(wave.complete) << wave.problem;
    EXPECT_TRUE(wave.samples == songFrames(*studio, 1200, 1209));

    ASSERT_TRUE(studio->loopExporter().busy());
    const std::optional<std::string> outcome = studio->loopExporter().waitUntilFinished();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_NE(outcome->find("Saved the clip"), std::string::npos) << *outcome;
    const std::string frames = [&] {
        const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                    "stream=nb_read_frames -of default=noprint_wrappers=1:nokey=1 '" +
            (files.path / "loop-1200-1209.mp4").string() + "'";
        std::string output;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[64];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
                output += buffer;
            ::pclose(pipe);
        }
        return output;
    }();
    EXPECT_EQ(frames, "10\n");

    testing::internal::CaptureStdout();
    const LoopExport::Started again = studio->exportLoop(files.path.string());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(again.wavPath, (files.path / "loop-1200-1209-2.wav").string());
    EXPECT_EQ(again.clipPath, (files.path / "loop-1200-1209-2.mp4").string());
    studio->loopExporter().waitUntilFinished();
}

// Without a range the scene played is saved; without the encoder the music still is, and the
// window says why there is no clip.
TEST_F(StudioLoopTest, WithoutTheEncoderTheMusicIsSavedAndTheWindowSaysWhy)
{
    auto studio = studioAt(2000, SongSnap::Mode::Rows);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", files.path.c_str(), 1);
    testing::internal::CaptureStdout();
    const LoopExport::Started started = studio->exportLoop(files.path.string());
    testing::internal::GetCapturedStdout();
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(started.wavPath, (files.path / "loop-1601-2400.wav").string());
    EXPECT_TRUE(started.clipPath.empty());
    EXPECT_FALSE(studio->loopExporter().busy());
    EXPECT_NE(started.message.find("no clip: "), std::string::npos) << started.message;
    EXPECT_NE(started.message.find("ffmpeg"), std::string::npos) << started.message;
    EXPECT_NE(studio->overlayContent().notice.find("ffmpeg"), std::string::npos);
    const WaveRecording wave = readWave(started.wavPath);
    EXPECT_TRUE(wave.samples == songFrames(*studio, 1601, 2400));
}

using StudioQuitTest = StudioWorkspace;

// Escape ends the run at the next turn of the loop and the music with it.
TEST_F(StudioQuitTest, EscapeStopsTheMusicWithTheRun)
{
    StudioOptions options;
    options.startFrame = 500;
    Studio studio(options, testClock());
    if (!studio.soundtrack().hasStream())
        GTEST_SKIP() << "no sound device: needs OpenAL (ALSOFT_DRIVERS=null)";
    ASSERT_TRUE(studio.soundtrack().playing());
    studio.execute(StudioCommand::Quit);
    studio.run();
    EXPECT_FALSE(studio.soundtrack().playing());
}

}  // namespace
