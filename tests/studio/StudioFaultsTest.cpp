#include "StudioWorkspace.h"

#include "app/FramePresenter.h"
#include "capture/FrameReader.h"
#include "studio/FrameTimeline.h"
#include "support/WaveRecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Picture = std::vector<std::uint8_t>;

class StudioFaultsTest : public StudioWorkspace {
protected:
    static bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// How many pixels of the window's picture at `width` x `height` differ from the frame scaled into
// it (nearest pixel, centred), above row `overlayTop` (where the status line starts).
long differingFromScaledFrame(const Picture& shown, const Picture& frame, int width, int height, int overlayTop)
{
    const FramePresenter::Area area = FramePresenter::fittedArea(width, height);
    long differing = 0;
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            // The scaling takes the nearest pixel counting rows from the bottom, as GL does;
            // both pictures here are upright, row 0 at the top.
            const int sourceX = (2 * x + 1) * frameWidth / (2 * area.width);
            const int sourceY = frameHeight - 1 - (2 * (area.height - 1 - y) + 1) * frameHeight / (2 * area.height);
            const std::size_t windowRow = static_cast<std::size_t>(height - area.y - area.height + y);
            if (static_cast<int>(windowRow) >= overlayTop)
                continue;
            const std::uint8_t* got = &shown[(windowRow * width + area.x + x) * 4];
            const std::uint8_t* want = &frame[(static_cast<std::size_t>(sourceY) * frameWidth + sourceX) * 4];
            differing += std::equal(got, got + 3, want) ? 0 : 1;
        }
    }
    return differing;
}

// The window's picture at `width` x `height` must be the frame scaled into it (nearest pixel,
// centred), not a corner of it.
TEST_F(StudioFaultsTest, AResizedWindowShowsTheWholeFrameScaled)
{
    Studio studio(pausedAt(1200));
    studio.drawCurrentFrame();
    const Picture frame = FrameReader(frameWidth, frameHeight).readUpright();
    for (const auto& [width, height] : {std::pair{800, 450}, std::pair{1200, 700}}) {
        studio.windowHandle().setSize({static_cast<unsigned>(width), static_cast<unsigned>(height)});
        for (int turn = 0; turn < 30 && studio.windowHandle().getSize() != sf::Vector2u(width, height); ++turn)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(studio.windowHandle().getSize(), sf::Vector2u(width, height));
        const FramePresenter::Area area = FramePresenter::fittedArea(width, height);
        const long allowed = static_cast<long>(area.width) * area.height / 20;
        // The window's Resized event, and the GL drawable's new size, can take a moment to reach
        // the studio on a busy machine: a picture that never comes right is the fault.
        long differing = 0;
        for (int turn = 0; turn < 100; ++turn) {
            studio.runOnce();
            studio.composeCurrentFrame();
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            differing = differingFromScaledFrame(FrameReader(width, height).readUpright(), frame, width, height,
                                                 studio.studioOverlay().bottomBandTop());
            if (turn >= 4 && differing < allowed)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Nearest-pixel rounding may pick the neighbouring source pixel along a few edges.
        EXPECT_LT(differing, allowed) << width << " x " << height;
    }
}

// An editor that writes a shader in two steps, half a second apart: the half-written file must
// not be reported as failing, and a file that stays broken is reported once it has settled.
TEST_F(StudioFaultsTest, AHalfWrittenShaderIsNotReportedUntilItStaysBroken)
{
    Studio studio(pausedAt(700), testClock());
    const std::string whole = magentaPixelizer;
    testing::internal::CaptureStderr();
    write("src/FS_Pixelizer.glsl", "");
    after(Studio::settleTime, studio);
    write("src/FS_Pixelizer.glsl", whole.substr(0, whole.size() / 2));
    after(Studio::settleTime, studio);
    EXPECT_FALSE(contains(studio.title(), "FAILING")) << studio.title();
    EXPECT_TRUE(studio.overlayContent().errors.empty());
    wall += 500000 - 2 * Studio::settleTime;
    testing::internal::CaptureStdout();
    write("src/FS_Pixelizer.glsl", whole);
    after(Studio::settleTime, studio);
    const std::string rebuilt = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(contains(rebuilt, "rebuilt the pixelizer program")) << rebuilt;

    testing::internal::CaptureStderr();
    write("src/FS_Pixelizer.glsl", whole + "\nthis line is not GLSL\n");
    after(Studio::settleTime, studio);
    EXPECT_FALSE(contains(studio.title(), "FAILING")) << studio.title();
    wall += Studio::failureGrace;
    studio.checkFiles();
    const std::string failure = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(studio.title(), "FAILING src/FS_Pixelizer.glsl")) << studio.title();
    // The log as FILE:LINE:COLUMN lines an editor can jump to, then the usual summary.
    EXPECT_TRUE(contains(failure, "src/FS_Pixelizer.glsl:5:1:")) << failure;
    EXPECT_TRUE(contains(failure, "Shader compilation failed: src/FS_Pixelizer.glsl (compiler log above)")) << failure;
    ASSERT_FALSE(studio.overlayContent().errors.empty());
    EXPECT_EQ(studio.overlayContent().errors[0].rfind("src/FS_Pixelizer.glsl:5:1:", 0), 0u)
        << studio.overlayContent().errors[0];
}

TEST_F(StudioFaultsTest, StartsWithABrokenShaderAndShowsItFixedLive)
{
    write("src/FS_Pixelizer.glsl", "#version 330 core\nvoid main() { broken }\n");
    testing::internal::CaptureStderr();
    std::optional<Studio> studio;
    // A frame whose pixels burn: there the pixelizer draws the whole window, the centre included.
    ASSERT_NO_THROW(studio.emplace(pausedAt(780), testClock()));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(log, "src/FS_Pixelizer.glsl:2:")) << log;
    EXPECT_TRUE(contains(studio->title(), "FAILING src/FS_Pixelizer.glsl")) << studio->title();
    EXPECT_FALSE(studio->overlayContent().errors.empty());

    write("src/FS_Pixelizer.glsl", magentaPixelizer);
    testing::internal::CaptureStdout();
    after(Studio::settleTime, *studio);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(contains(studio->title(), "FAILING")) << studio->title();
    studio->drawCurrentFrame();
    const Picture picture = FrameReader(frameWidth, frameHeight).readUpright();
    const std::size_t middle = (static_cast<std::size_t>(frameHeight / 2) * frameWidth + frameWidth / 2) * 4;
    EXPECT_EQ(Picture(picture.begin() + middle, picture.begin() + middle + 4), (Picture{255, 0, 255, 255}));
}

TEST_F(StudioFaultsTest, RemovedAndMissingFilesAreToldAndReadWhenTheyAppear)
{
    const std::string song = original("res/korvane.sng");
    fs::remove(files.path / "res/korvane.sng");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Studio studio(pausedAt(900), testClock());
    const std::string told = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(told, "reads and watches the show's files")) << told;
    EXPECT_TRUE(contains(told, fs::current_path().string())) << told;
    EXPECT_TRUE(contains(told, "res/korvane.sng")) << told;
    EXPECT_TRUE(contains(studio.title(), "FAILING res/korvane.sng")) << studio.title();

    testing::internal::CaptureStdout();
    write("res/korvane.sng", song);
    after(Studio::settleTime, studio);
    const std::string read = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(contains(read, "the song was read and rendered again (48 rows)")) << read;
    EXPECT_FALSE(contains(studio.title(), "FAILING")) << studio.title();

    testing::internal::CaptureStderr();
    fs::remove(files.path / "src/FS_Life.glsl");
    after(Studio::settleTime, studio);
    const std::string removed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(removed, "src/FS_Life.glsl was removed")) << removed;
}

// A file removed from the working folder gives way to the next place in the search order, the
// copy beside the program; without one, what was made from it stays. Either is said once, in the
// terminal and in the window; and the working folder's copy is read again once it is back.
TEST_F(StudioFaultsTest, ARemovedFileFallsBackToTheCopyBesideTheProgramAndIsToldOnce)
{
    const struct {
        const char* file;
        bool copyBesideProgram;
    } cases[] = {{"src/FS_Life.glsl", true}, {"res/korvane.pat", true}, {"src/FS_Life.glsl", false}};
    for (const auto& c : cases) {
        const std::string label = std::string(c.file) + (c.copyBesideProgram ? ", a copy beside" : ", none beside");
        const TempDirectory bareProgramFolder;
        StudioOptions options = pausedAt(1200);
        options.programFolder = c.copyBesideProgram ? std::string(demoBinaryDir()) : bareProgramFolder.path.string();
        const std::string saved = original(c.file);
        const fs::path beside = fs::path(options.programFolder) / c.file;
        const auto inUse = [&](Studio& studio) {
            const ShaderReloader::Pair& life = studio.shaderReloader().pairs()[static_cast<int>(ShowProgram::Life)];
            return c.file[0] == 's' ? life.fragmentPath : studio.soundtrack().patternFile();
        };
        Studio studio(options, testClock());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        fs::remove(files.path / c.file);
        after(Studio::settleTime, studio);
        after(Studio::settleTime, studio);
        const std::string told = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        std::size_t times = 0;
        for (std::size_t at = told.find("was removed"); at != std::string::npos; at = told.find("was removed", at + 1))
            ++times;
        EXPECT_EQ(times, 1u) << label << ":\n" << told;
        EXPECT_TRUE(contains(studio.overlayContent().notice, std::string(c.file) + " was removed")) << label;
        EXPECT_EQ(inUse(studio), c.copyBesideProgram ? beside.string() : std::string(c.file)) << label;
        EXPECT_FALSE(contains(studio.title(), "FAILING")) << label << ": " << studio.title();

        testing::internal::CaptureStdout();
        write(c.file, saved);
        after(Studio::settleTime, studio);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(inUse(studio), c.file) << label;
    }
}

// The music goes on from the sample it had reached, not from the frame last shown.
TEST_F(StudioFaultsTest, ASongReloadWhilePlayingDoesNotJumpBack)
{
    StudioOptions options;
    options.startFrame = 1000;
    Studio studio(options, testClock());
    if (!studio.soundtrack().hasStream())
        GTEST_SKIP() << "no sound device: needs OpenAL (ALSOFT_DRIVERS=null)";
    // The music has gone on past the frame last shown.
    ASSERT_TRUE(waitUntil([&] { return studio.soundtrack().playedMicroseconds() > microsecondsAtFrame(1010); }));
    write("res/korvane.sng", original("res/korvane.sng") + "/ a comment at the end\n");
    studio.checkFiles();  // sees the change, which has yet to settle
    wall += Studio::settleTime;
    const std::int64_t reached = studio.soundtrack().playedMicroseconds();
    testing::internal::CaptureStdout();
    studio.checkFiles();
    const std::string line = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(contains(line, "the song was read and rendered again")) << line;
    EXPECT_GT(reached, microsecondsAtFrame(1000));
    EXPECT_GE(studio.soundtrack().playedMicroseconds(), reached);
    EXPECT_TRUE(studio.soundtrack().playing());
    EXPECT_FALSE(studio.paused());
}

// The show's position survives any song edit: a song emptied, one too short for the frame
// playing (silence, the pictures going on), a pattern file missing from the start; and goes on
// there once the song is back.
TEST_F(StudioFaultsTest, TheShowKeepsItsPlaceThroughBrokenAndShortSongs)
{
    std::string thirtyRows;
    {
        std::istringstream lines(original("res/korvane.sng"));
        int rows = 0;
        for (std::string line; std::getline(lines, line) && rows < 30;) {
            thirtyRows += line + "\n";
            rows += !line.empty() && line[0] != '/' ? 1 : 0;
        }
    }
    const struct {
        const char* what;
        int frame;
        const char* file;
        std::string text;  // what the file holds meanwhile; none: the file is missing from the start
        bool missingAtStart;
    } cases[] = {
        {"an emptied song", 1000, "res/korvane.sng", "", false},
        {"a song of 30 rows", 1900, "res/korvane.sng", thirtyRows, false},
        {"a pattern file missing at start", 321, "res/korvane.pat", "", true},
    };
    for (const auto& c : cases) {
        const std::string kept = original(c.file);
        if (c.missingAtStart)
            fs::remove(files.path / c.file);
        StudioOptions options;
        options.startFrame = c.frame;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        {
            Studio studio(options, testClock());
            if (!c.missingAtStart) {
                write(c.file, c.text);
                studio.reloadChangedFiles();
            }
            // The stream runs out of song.
            const auto start = std::chrono::steady_clock::now();
            while (studio.soundtrack().playing() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
                studio.runOnce();
            studio.runOnce();
            EXPECT_GE(studio.frame(), c.frame) << c.what;
            write(c.file, kept);
            studio.reloadChangedFiles();
            studio.runOnce();
            EXPECT_GE(studio.frame(), c.frame) << c.what << ", once the song is back";
            EXPECT_LT(studio.frame(), c.frame + 5 * framesPerSecond) << c.what << ", once the song is back";
            EXPECT_FALSE(studio.paused()) << c.what;
            if (studio.soundtrack().hasStream()) {
                EXPECT_TRUE(studio.soundtrack().playing()) << c.what;
                EXPECT_GE(studio.soundtrack().playedMicroseconds(), microsecondsAtFrame(c.frame)) << c.what;
            }
        }
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
    }
}

// Pattern saves while the music plays, the music unchanged (a comment added each time): OpenAL's
// wave backend records the song from the start frame on sample for sample, every seam included,
// and nothing after it but silence; with another thread keeping a core busy too.
TEST_F(StudioFaultsTest, SongSavesWhilePlayingLeaveNoSeamInTheRecording)
{
    constexpr int startFrame = 300;
    const fs::path recording = files.path / "played.wav";
    std::ofstream(files.path / "openal.conf") << waveBackendConfiguration(recording);
    // Read when the first stream opens the device; the suite's null backend would override it.
    ::setenv("ALSOFT_CONF", (files.path / "openal.conf").c_str(), 1);
    ::unsetenv("ALSOFT_DRIVERS");
    const std::vector<std::int16_t>& whole = demoSoundtrack();
    const std::vector<std::int16_t> fromStart(whole.begin() + startFrame * samplesPerFrame, whole.end());

    for (const bool busyNeighbour : {false, true}) {
        std::atomic<bool> done{false};
        std::thread neighbour;
        if (busyNeighbour)
            neighbour = std::thread([&] {
                volatile std::uint64_t spins = 0;
                while (!done.load(std::memory_order_relaxed))
                    spins = spins + 1;
            });
        const auto playFor = [](Studio& studio, std::chrono::milliseconds time) {
            const auto until = std::chrono::steady_clock::now() + time;
            while (std::chrono::steady_clock::now() < until)
                studio.runOnce();
        };
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        {
            StudioOptions options;
            options.startFrame = startFrame;
            Studio studio(options);
            if (!studio.soundtrack().hasStream()) {
                done = true;
                if (neighbour.joinable())
                    neighbour.join();
                testing::internal::GetCapturedStdout();
                testing::internal::GetCapturedStderr();
                GTEST_SKIP() << "no sound device";
            }
            std::string patterns = original("res/korvane.pat");
            for (int save = 0; save < 4; ++save) {
                playFor(studio, std::chrono::milliseconds(700));
                patterns += "/ saved again while playing\n";
                write("res/korvane.pat", patterns);
                studio.reloadChangedFiles();
            }
            playFor(studio, std::chrono::milliseconds(1000));
        }  // the device closes with the studio's stream
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        done = true;
        if (neighbour.joinable())
            neighbour.join();
        const WaveRecording wave = readWave(recording);
        ASSERT_TRUE(wave.complete) << wave.problem;
        const SoundtrackComparison heard = compareWithSong(wave.samples, fromStart);
        const std::string run = busyNeighbour ? "beside a busy thread" : "on a quiet machine";
        EXPECT_GE(heard.matching, static_cast<std::size_t>(3 * samplesPerSecond)) << run;
        EXPECT_TRUE(heard.silentAfterMatch) << run << ": the recording departs from the song "
                                            << heard.matching << " samples after frame " << startFrame;
    }
}

// The reader's complaints about a song that still plays reach the window and the title, not only
// the terminal: here a row asks for a pattern that does not exist.
TEST_F(StudioFaultsTest, SongWarningsAreShownInTheWindowAndTheTitle)
{
    Studio studio(pausedAt(500), testClock());
    EXPECT_TRUE(studio.overlayContent().songLines.empty());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    write("res/korvane.sng", original("res/korvane.sng") + "999 0 0 0 0 0 0 0\n");
    studio.reloadChangedFiles();
    testing::internal::GetCapturedStdout();
    const std::string terminal = testing::internal::GetCapturedStderr();
    const OverlayContent shown = studio.overlayContent();
    ASSERT_FALSE(shown.songLines.empty()) << terminal;
    EXPECT_TRUE(contains(terminal, shown.songLines[0])) << terminal;
    EXPECT_EQ(shown.songHeading, "Song warnings - it plays as written:");
    EXPECT_TRUE(shown.errors.empty());
    EXPECT_TRUE(contains(studio.title(), "| song: " + std::to_string(shown.songLines.size()) + " warning"))
        << studio.title();
    EXPECT_FALSE(contains(studio.title(), "FAILING")) << studio.title();
}

// What the window says about what fails is true: the song's own heading, whether anything plays,
// the file that is missing, both files of a pair that are missing, the stand-in that is drawn.
TEST_F(StudioFaultsTest, TheWindowSaysWhatFailsAndWhatIsShownInstead)
{
    fs::remove(files.path / "res/korvane.pat");
    fs::remove(files.path / "src/VS_Pixelizer.glsl");
    fs::remove(files.path / "src/FS_Pixelizer.glsl");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::optional<Studio> studio;
    studio.emplace(pausedAt(700), testClock());
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    OverlayContent shown = studio->overlayContent();
    EXPECT_EQ(shown.songHeading, "No song can be made - the studio is silent until one can:");
    EXPECT_EQ(shown.songLines, std::vector<std::string>{"res/korvane.pat is missing"});
    EXPECT_TRUE(contains(studio->title(), "FAILING src/VS_Pixelizer.glsl src/FS_Pixelizer.glsl res/korvane.pat"))
        << studio->title();
    EXPECT_FALSE(contains(studio->title(), "res/korvane.sng")) << studio->title();
    EXPECT_EQ(shown.errorHeading, "Does not build - drawn dark red until it does:");
    const auto names = [&](const std::string& file) {
        return std::any_of(shown.errors.begin(), shown.errors.end(),
                           [&](const std::string& line) { return contains(line, file); });
    };
    EXPECT_TRUE(names("src/VS_Pixelizer.glsl"));
    EXPECT_TRUE(names("src/FS_Pixelizer.glsl"));

    // Once there has been a song and a picture, a failure keeps them.
    fs::copy_file(fs::path(demoSourceDir()) / "res/korvane.pat", files.path / "res/korvane.pat");
    fs::copy_file(fs::path(demoSourceDir()) / "src/VS_Pixelizer.glsl", files.path / "src/VS_Pixelizer.glsl");
    fs::copy_file(fs::path(demoSourceDir()) / "src/FS_Pixelizer.glsl", files.path / "src/FS_Pixelizer.glsl");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    studio->reloadChangedFiles();
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(contains(studio->title(), "FAILING")) << studio->title();
    write("src/FS_Pixelizer.glsl", "#version 330 core\nvoid main() { broken }\n");
    fs::remove(files.path / "res/korvane.sng");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    studio->execute(StudioCommand::ReloadAll);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    shown = studio->overlayContent();
    EXPECT_EQ(shown.errorHeading, "Does not build - the last good picture stays:");
    EXPECT_EQ(shown.songHeading, "No song can be made - the last song plays on:");
    EXPECT_EQ(shown.songLines, std::vector<std::string>{"res/korvane.sng is missing"});
}

TEST_F(StudioFaultsTest, TheTitleCountsRowsFromZeroAndGivesTheTime)
{
    Studio studio(pausedAt(801));
    EXPECT_TRUE(contains(studio.title(), "| frame 801 | 16.02 s | scene clock 20.025 | row 16 of 48 |"))
        << studio.title();
}

}  // namespace
