/*
 * Checks the studio's timeline from the strip's pixel arithmetic up to whole Studio sessions. The
 * TimelineStripTest cases work on plain values, while the StudioTimelineTest cases run a Studio
 * inside the StudioWorkspace fixture, on a copied set of show files and a wall clock that moves
 * only when the test moves it. Commands, mouse events or typed text go in, and the resulting
 * frame, loop range, sound state or picture is read back. Pictures are compared byte by byte, so
 * each must be read right after its draw, before another draw or seek changes what is shown.
 */
#include "StudioWorkspace.h"
#include "support/BuildPaths.h"

#include "capture/FrameReader.h"
#include "studio/FrameTimeline.h"
#include "studio/TimelineStrip.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

using Picture = std::vector<std::uint8_t>;

// Columns run from strip.left up to but not including strip.right, so right - 1 has to give the
// last frame. Positions outside the strip clamp to the nearest end, which lets a drag leave the
// strip without producing a frame outside the show.
TEST(TimelineStripTest, MapsTheWholeShowOntoTheStrip)
{
    for (const auto& [width, height] : {std::pair{frameWidth, frameHeight}, std::pair{800, 450}, std::pair{3000, 200}}) {
        TimelineStrip strip;
        strip.layout(width, height);
        EXPECT_EQ(strip.frameAt(strip.left), 0);
        EXPECT_EQ(strip.frameAt(strip.right - 1), lastFrame);
        EXPECT_EQ(strip.frameAt(strip.left - 50), 0);
        EXPECT_EQ(strip.frameAt(strip.right + 50), lastFrame);
        // Frames between neighbouring columns, rounded up. A strip of 1000 columns has 999 gaps,
        // so (2400 + 1000 - 2) / 999 gives 3 for an exact 2.4. A round trip from frame to column
        // and back may then be off by half of that, plus one for rounding.
        const int framesPerColumn = (lastFrame + strip.right - strip.left - 2) / (strip.right - strip.left - 1);
        for (int frame : {0, 1, 800, 801, 1600, 1601, 2399, 2400}) {
            EXPECT_LE(std::abs(strip.frameAt(strip.xOf(frame)) - frame), framesPerColumn / 2 + 1) << width;
            // Order is kept but not strictly: several frames can share one column. The last case
            // also asks for frame 2401, which must not land left of 2400.
            EXPECT_LE(strip.xOf(frame), strip.xOf(frame + 1));
        }
        // The strip sits at the window's bottom edge: the lowest pixel row belongs to it, and the
        // row just above its height does not.
        EXPECT_TRUE(strip.contains(width / 2, height - 1));
        EXPECT_FALSE(strip.contains(width / 2, height - TimelineStrip::height - 1));
    }
}

// A click picks the frame nearest to the column's place on the strip, not the one before it.
TEST(TimelineStripTest, AColumnGivesTheNearestFrame)
{
    for (const auto& [width, height] : {std::pair{frameWidth, frameHeight}, std::pair{800, 450}, std::pair{3000, 200}}) {
        TimelineStrip strip;
        strip.layout(width, height);
        // First and last column stand for frame 0 and the last frame, so the frames are divided
        // over one gap fewer than there are columns. Dividing by the full width would drift by up
        // to one column's worth of frames at the right end.
        const double framesPerColumn = static_cast<double>(lastFrame) / (strip.right - strip.left - 1);
        for (int x = strip.left; x < strip.right; ++x) {
            const double exact = (x - strip.left) * framesPerColumn;
            // Rounding to the nearest whole frame is off by half a frame at most; the tiny extra
            // term only absorbs floating-point error when the exact place falls halfway between
            // two frames.
            ASSERT_LE(std::abs(strip.frameAt(x) - exact), 0.5 + 1e-9) << "column " << x << " of " << width;
        }
    }
}

// The Life shader's table: kicks, snares, crashes and section starts of rows 16-47.
TEST(TimelineStripTest, ReadsTheSyncTableOfTheLifeShader)
{
    const std::vector<TimelineMarks::Hit> hits = readSyncHits(std::string(demoSourceDir()) + "/src/VS_Life.glsl");
    const auto count = [&](TimelineMarks::Lane lane) {
        return std::count_if(hits.begin(), hits.end(), [&](const TimelineMarks::Hit& hit) { return hit.lane == lane; });
    };
    EXPECT_EQ(count(TimelineMarks::Lane::Crash), 3);
    EXPECT_EQ(count(TimelineMarks::Lane::SectionStart), 6);
    // Must stop the test here if the list is empty, since front() on an empty vector is undefined.
    ASSERT_FALSE(hits.empty());
    // Row 16, tick 0: sample 16 * 16 * 2756, first shown on frame 800.
    EXPECT_EQ(hits.front().frame, 800);
    // A file that cannot be opened yields an empty list instead of an exception.
    EXPECT_TRUE(readSyncHits("/nonexistent/VS_Life.glsl").empty());
}

using StudioTimelineTest = StudioWorkspace;

TEST_F(StudioTimelineTest, TheMouseScrubsAndDragsALoopRangeOnTheStrip)
{
    StudioOptions options = pausedAt(100);
    options.paused = false;
    Studio studio(options, testClock());
    studio.snapping().setMode(SongSnap::Mode::Off);  // the frames under the pointer, not the song's rows
    const TimelineStrip& strip = studio.studioOverlay().strip();
    const int y = strip.top + 30;
    studio.mousePressed(strip.xOf(1200), y, false);
    EXPECT_FALSE(studio.timelineShown());
    EXPECT_FALSE(studio.paused());  // no strip shown, nothing to click
    studio.execute(StudioCommand::ToggleTimeline);
    ASSERT_TRUE(studio.timelineShown());

    // The last argument selects the gesture: false scrubs the playhead, true drags out a loop
    // range. The expected frames go through xOf and frameAt because a column can stand for several
    // frames, so the frame picked need not be exactly 1200.
    studio.mousePressed(strip.xOf(1200), y, false);
    EXPECT_TRUE(studio.paused());
    EXPECT_EQ(studio.frame(), strip.frameAt(strip.xOf(1200)));
    studio.mouseMoved(strip.xOf(2000), y);
    EXPECT_EQ(studio.frame(), strip.frameAt(strip.xOf(2000)));
    studio.mouseReleased(strip.xOf(2000), y, false);
    EXPECT_FALSE(studio.paused());  // it was playing before the scrub

    // Dragging a range also switches looping on, unlike the in and out commands, which only mark
    // it.
    studio.mousePressed(strip.xOf(900), y, true);
    studio.mouseMoved(strip.xOf(1000), y);
    studio.mouseReleased(strip.xOf(1000), y, true);
    EXPECT_TRUE(studio.looping());
    EXPECT_EQ(studio.loopRange(),
              (Transport::Range{strip.frameAt(strip.xOf(900)), strip.frameAt(strip.xOf(1000))}));

    // With no range of its own the loop falls back to the scene of the current frame. Getting
    // scene 3 here also shows that dragging from 900 to 1000 left the playhead where the scrub had
    // put it.
    studio.execute(StudioCommand::ClearLoopRange);
    EXPECT_EQ(studio.loopRange(), (Transport::Range{1601, 2400}));  // the scene of frame ~2000
}

// The strip's hits come from the file the Life program reads its table from, and follow an edit
// of it: here the crash that opens row 32 is taken out.
TEST_F(StudioTimelineTest, TheStripsHitsFollowAnEditOfTheSyncTable)
{
    Studio studio(pausedAt(1000), testClock());
    // Counts afresh from the studio on each call, so the same lambda serves before and after the
    // reload.
    const auto crashes = [&] {
        const std::vector<TimelineMarks::Hit>& hits = studio.timelineMarks().hits;
        return std::count_if(hits.begin(), hits.end(),
                             [](const TimelineMarks::Hit& hit) { return hit.lane == TimelineMarks::Lane::Crash; });
    };
    EXPECT_EQ(crashes(), 3);

    std::string edited = original("src/VS_Life.glsl");
    const std::string rowEntryEnd = "0x0001u, 0x0001u),  // 32 ";  // crash, section start
    // The search text ends with the row's own comment, which ties the match to row 32. Its first
    // seven characters are the crash value, so replacing just those clears the crash, keeps the
    // section start and leaves the text the same length.
    const std::size_t at = edited.find(rowEntryEnd);
    ASSERT_NE(at, std::string::npos) << "no crash in row 32 of the table";
    edited.replace(at, 7, "0x0000u");
    testing::internal::CaptureStdout();
    write("src/VS_Life.glsl", edited);
    // One check notices the changed file, the clock moves on by the settling time, and a second
    // check reads it. The reload message is printed during this call, so the capture has to be
    // running already.
    after(Studio::settleTime, studio);
    const std::string reloaded = testing::internal::GetCapturedStdout();
    EXPECT_NE(reloaded.find("rebuilt the"), std::string::npos) << reloaded;
    EXPECT_EQ(crashes(), 2);
}

TEST_F(StudioTimelineTest, KeysWheelAndTypedPositionsMove)
{
    // Frame 801 lies one frame into row 16, so the next row is 17. Going back from the start of 17
    // gives 16, and from the start of 16 gives 15: a start steps to the row before it rather than
    // staying put.
    Studio studio(pausedAt(801), testClock());
    const Soundtrack& music = studio.soundtrack();
    studio.execute(StudioCommand::NextRow);
    EXPECT_EQ(studio.frame(), music.firstFrameOfRow(17));
    studio.execute(StudioCommand::PreviousRow);
    EXPECT_EQ(studio.frame(), music.firstFrameOfRow(16));
    studio.execute(StudioCommand::PreviousRow);
    EXPECT_EQ(studio.frame(), music.firstFrameOfRow(15));
    studio.wheel(3);
    EXPECT_EQ(studio.frame(), music.firstFrameOfRow(15) + 3);
    studio.wheel(-5);
    EXPECT_EQ(studio.frame(), music.firstFrameOfRow(15) - 2);

    // A bare number is a frame, while a trailing s or a colon means time at 50 frames a second:
    // 20.5 s * 50 = 1025. Positions past the end clamp to 2400, but a negative one is refused like
    // text that is no number.
    const struct {
        const char* text;
        int frame;  // -1: refused, nothing moves
    } cases[] = {{"1234", 1234}, {"20.5s", 1025}, {"0:20.5", 1025}, {"48s", 2400},
                 {"99999", 2400}, {"abc", -1},    {"", -1},         {"-3", -1}};
    for (const auto& c : cases) {
        // No accepted case leads to frame 7, so staying there proves that a refused text moved
        // nothing.
        studio.seek(7);
        EXPECT_EQ(studio.goTo(c.text), c.frame >= 0) << c.text;
        EXPECT_EQ(studio.frame(), c.frame >= 0 ? c.frame : 7) << c.text;
    }
    studio.execute(StudioCommand::GoTo);
    EXPECT_TRUE(studio.typing());
    // The text grows to "1", then "1x"; backspace takes the x away, 2 makes "12", and Enter goes
    // there and ends typing. If the x were dropped on entry, the backspace would eat the 1 and
    // leave frame 2.
    for (char32_t c : std::u32string(U"1x\b2\r"))
        studio.typed(c);
    EXPECT_FALSE(studio.typing());
    EXPECT_EQ(studio.frame(), 12);
}

TEST_F(StudioTimelineTest, LoopInAndOutPointsLoopAnyRange)
{
    Studio studio(pausedAt(1000), testClock());
    studio.snapping().setMode(SongSnap::Mode::Off);  // any frames, not the song's rows
    studio.execute(StudioCommand::SetLoopIn);
    EXPECT_FALSE(studio.looping()) << "I only marks the range: L loops it";
    // Each mark takes the frame current at that moment, so the seek has to come between the two
    // commands. Both ends belong to the range.
    studio.seek(1100);
    studio.execute(StudioCommand::SetLoopOut);
    EXPECT_FALSE(studio.looping());
    studio.execute(StudioCommand::ToggleLoop);
    EXPECT_TRUE(studio.looping());
    EXPECT_EQ(studio.loopRange(), (Transport::Range{1000, 1100}));
    studio.execute(StudioCommand::ToggleLoop);
    EXPECT_FALSE(studio.looping());
    EXPECT_EQ(studio.loopRange(), (Transport::Range{1000, 1100}));  // kept for the next L
}

// Paused, a step or a scrub plays a short piece of the music from the new frame.
TEST_F(StudioTimelineTest, StepsWhilePausedAreHeard)
{
    Studio studio(pausedAt(1500), testClock());
    if (!studio.soundtrack().hasStream())
        GTEST_SKIP() << "no sound device: needs OpenAL (ALSOFT_DRIVERS=null)";
    EXPECT_FALSE(studio.soundtrack().playing());
    studio.execute(StudioCommand::NextFrame);
    EXPECT_TRUE(studio.soundtrack().playing());
    // Frame 1501 at 20000 microseconds a frame starts 30.02 s into the music.
    EXPECT_EQ(studio.soundtrack().lastStart(), microsecondsAtFrame(1501));
    // The piece is ended by a turn of the studio's loop once the clock has moved on by its length,
    // so both steps are needed. The studio stays paused throughout: the sound does not turn into
    // playback.
    wall += Studio::scrubSoundLength;
    studio.runOnce();
    EXPECT_FALSE(studio.soundtrack().playing());
    EXPECT_TRUE(studio.paused());
}

TEST_F(StudioTimelineTest, ExportSavesTheFramesPictureWithoutTheOverlay)
{
    Studio studio(pausedAt(1700), testClock());
    studio.execute(StudioCommand::ToggleTimeline);
    studio.drawCurrentFrame();
    // drawCurrentFrame leaves the strip out even though it is switched on; composeCurrentFrame is
    // what adds it. This is therefore the bare picture the export has to match.
    const Picture frame = FrameReader(frameWidth, frameHeight).readUpright();
    testing::internal::CaptureStdout();
    const std::string path = studio.exportFrame(files.path.string());
    const std::string line = testing::internal::GetCapturedStdout();
    EXPECT_EQ(path, (files.path / "frame-1700.png").string());
    EXPECT_NE(line.find("Saved frame 1700 as "), std::string::npos) << line;
    sf::Image saved;
    ASSERT_TRUE(saved.loadFromFile(path));
    // Stops on a size mismatch, because std::equal below is given no end for the saved pixels and
    // would read past a smaller image.
    ASSERT_EQ(saved.getSize(), sf::Vector2u(frameWidth, frameHeight));
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), saved.getPixelsPtr()));
}

// The export draws the frame it names: here the window last showed another frame, with the
// strip over it.
TEST_F(StudioTimelineTest, ExportDrawsTheCurrentFrameWhateverTheWindowLastShowed)
{
    Studio studio(pausedAt(2100), testClock());
    studio.drawCurrentFrame();
    const Picture frame = FrameReader(frameWidth, frameHeight).readUpright();
    studio.execute(StudioCommand::ToggleTimeline);
    studio.seek(1000);
    studio.composeCurrentFrame();
    // Seeking moves the position without drawing, so the window still holds frame 1000 with the
    // strip. An export that merely read back the window would save that picture under frame 2100's
    // name.
    studio.seek(2100);
    testing::internal::CaptureStdout();
    const std::string path = studio.exportFrame(files.path.string());
    testing::internal::GetCapturedStdout();
    sf::Image saved;
    ASSERT_TRUE(saved.loadFromFile(path));
    ASSERT_EQ(saved.getSize(), sf::Vector2u(frameWidth, frameHeight));
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), saved.getPixelsPtr()));
}

// A second export of a frame keeps the first picture; one taken while a shader fails says that
// the picture is not what the files say.
TEST_F(StudioTimelineTest, ExportsKeepEarlierPicturesAndSayWhenShadersFail)
{
    Studio studio(pausedAt(700), testClock());
    testing::internal::CaptureStdout();
    const std::string first = studio.exportFrame(files.path.string());
    const std::string second = studio.exportFrame(files.path.string());
    const std::string quiet = testing::internal::GetCapturedStdout();
    // Frame numbers are padded to four digits, and a name already taken gets -2, then -3.
    EXPECT_EQ(first, (files.path / "frame-0700.png").string());
    EXPECT_EQ(second, (files.path / "frame-0700-2.png").string());
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_EQ(quiet.find("failing"), std::string::npos) << quiet;

    // A shader that cannot compile. The failed reload does not block the export: the third file is
    // still written, and the warning appears both on the printed line and in the overlay's notice.
    write("src/FS_Pixelizer.glsl", "#version 330 core\nvoid main() { broken }\n");
    testing::internal::CaptureStderr();
    studio.reloadChangedFiles();
    testing::internal::GetCapturedStderr();
    testing::internal::CaptureStdout();
    const std::string third = studio.exportFrame(files.path.string());
    const std::string line = testing::internal::GetCapturedStdout();
    EXPECT_EQ(third, (files.path / "frame-0700-3.png").string());
    EXPECT_NE(line.find("shaders failing"), std::string::npos) << line;
    EXPECT_NE(studio.overlayContent().notice.find("shaders failing"), std::string::npos);
}

// A loop one frame long replays its frame over and over: at the scene 2 -> 3 boundary every
// replay must show what the frame shows when the show plays into it.
TEST_F(StudioTimelineTest, AOneFrameLoopAtTheSceneBoundaryShowsItsFrameEachTime)
{
    // The expected pictures come from a studio that goes through 1599, 1600 and 1601 in order,
    // crossing the boundary the way playback does. The block destroys that studio before the
    // looping ones are made.
    std::map<int, Picture> played;
    {
        Studio reference(pausedAt(1599), testClock());
        for (int frame : {1599, 1600, 1601}) {
            reference.seek(frame);
            reference.drawCurrentFrame();
            played[frame] = FrameReader(frameWidth, frameHeight).readUpright();
        }
    }
    for (int loopFrame : {1600, 1601}) {
        Studio studio(pausedAt(loopFrame - 1), testClock());
        studio.snapping().setMode(SongSnap::Mode::Off);
        // Drawing the frame before and then stepping once enters the loop frame by playing
        // forward, not by a cold start on it.
        studio.drawCurrentFrame();
        studio.execute(StudioCommand::NextFrame);
        studio.execute(StudioCommand::SetLoopIn);
        studio.execute(StudioCommand::SetLoopOut);
        ASSERT_EQ(studio.loopRange(), (Transport::Range{loopFrame, loopFrame}));
        // The first turn only shows that the frame was entered correctly. The later ones would
        // fail if drawing or seeking to the same frame moved its state on.
        for (int replay = 0; replay < 3; ++replay) {
            studio.drawCurrentFrame();
            EXPECT_EQ(FrameReader(frameWidth, frameHeight).readUpright(), played.at(loopFrame))
                << "frame " << loopFrame << ", replay " << replay;
            studio.seek(studio.loopRange().first);  // what the loop does at its end
        }
    }
}

// The strip is drawn over the picture's bottom, with the status line on it; the rest of the
// picture is left alone.
TEST_F(StudioTimelineTest, TheStripIsDrawnOverTheBottomOfThePicture)
{
    Studio studio(pausedAt(1200), testClock());
    studio.drawCurrentFrame();
    const Picture frame = FrameReader(frameWidth, frameHeight).readUpright();
    studio.execute(StudioCommand::ToggleTimeline);
    studio.composeCurrentFrame();
    // The composed picture with the strip is in the window's own framebuffer, so that one is bound
    // for reading before the pixels are fetched.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const Picture shown = FrameReader(frameWidth, frameHeight).readUpright();
    const TimelineStrip& strip = studio.studioOverlay().strip();
    const auto rowBytes = static_cast<std::ptrdiff_t>(frameWidth * 4);
    const int bandTop = studio.studioOverlay().bottomBandTop();
    // Limits the band to less than three text lines above the strip; a band reaching higher would
    // leave the comparison below with little picture to check.
    EXPECT_GT(bandTop, strip.top - 3 * MonoFont::lineHeight);
    // Rows are stored from the top down, so the first bandTop rows are exactly the part above the
    // band.
    EXPECT_TRUE(std::equal(frame.begin(), frame.begin() + bandTop * rowBytes, shown.begin()));
    // Byte offset of a pixel in the playhead's column, five rows below the strip's top: row times
    // width plus column, times four bytes. Only red, green and blue are compared.
    const std::size_t playhead = (static_cast<std::size_t>(strip.top + 5) * frameWidth + strip.xOf(1200)) * 4;
    EXPECT_EQ(Picture(shown.begin() + playhead, shown.begin() + playhead + 3), (Picture{255, 60, 50}));
}

}  // namespace
