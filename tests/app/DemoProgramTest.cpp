#include "app/Demo.h"
#include "show/ShowFiles.h"
#include "show/ShowNumbers.h"
#include "synth/TulkAudio.h"

#include "support/BuildPaths.h"
#include "support/InstantPacerClock.h"
#include "support/ProgramRun.h"
#include "support/WaveRecording.h"
#include "support/WindowCloseRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t sampleRate = samplesPerSecond;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Standard error without the window library's note that this X server cannot switch vertical
// sync, which every window here prints.
std::string withoutVerticalSyncNote(const std::string& err)
{
    const std::string note = "Setting vertical sync not supported\n";
    std::string rest = err;
    for (std::size_t at; (at = rest.find(note)) != std::string::npos;)
        rest.erase(at, note.size());
    return rest;
}

TEST(DemoProgramTest, WithoutDisplayItSaysSoAndExitsOne)
{
    const ProgramRun run = runInDirectory(demoBinaryDir(), "env -u DISPLAY ALSOFT_DRIVERS=null " + demoProgram);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.err, "DISPLAY is not set")) << run.err;
    EXPECT_EQ(run.out, "") << "nothing is started without a display";
}

TEST(DemoProgramTest, WithAnUnreachableDisplayItSaysSoAndExitsOne)
{
    const ProgramRun run = runInDirectory(demoBinaryDir(), "DISPLAY=:4321 ALSOFT_DRIVERS=null " + demoProgram);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.err, "Cannot open the X display \":4321\"")) << run.err;
}

// The run-time files beside the built demo, copied into a scratch folder so that one of them can
// be taken away or spoilt, and run by a copy of the demo in another folder that holds no data
// files: a file missing from the working folder is looked for there too.
class RuntimeFilesCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        fs::create_directories(data);
        for (const char* folder : {"src", "res"}) {
            const fs::path from = fs::path(demoBinaryDir()) / folder;
            if (fs::exists(from))
                fs::copy(from, data / folder, fs::copy_options::recursive);
        }
        for (const ShaderPair& pair : showShaderPairs)
            shaderFiles.insert(shaderFiles.end(), {pair.vertexFile, pair.fragmentFile});
        fs::create_directories(programFolder);
        fs::copy_file(demoProgram, programFolder / "demo");
    }

    ProgramRun runDemoProgram()
    {
        return runInDirectory(data, "ALSOFT_DRIVERS=null '" + (programFolder / "demo").string() + "'");
    }

    TempDirectory scratch;
    fs::path data = scratch.path / "data";
    fs::path programFolder = scratch.path / "program";
    std::vector<std::string> shaderFiles;
};

TEST_F(RuntimeFilesCopy, EachMissingDataFileIsNamedWithBothPlacesAndStopsStartUp)
{
    std::vector<std::string> dataFiles = shaderFiles;
    dataFiles.insert(dataFiles.end(), {"res/korvane.sng", "res/korvane.pat"});
    for (const std::string& missing : dataFiles) {
        const fs::path path = data / missing;
        const std::string bytes = readFile(path);
        fs::remove(path);
        const ProgramRun run = runDemoProgram();
        EXPECT_EQ(run.exitStatus, 1) << missing;
        EXPECT_EQ(withoutVerticalSyncNote(run.err), "Morvanta cannot start: Missing data file " + missing + ": looked for " + path.string() +
                               " (from the working folder) and " + (programFolder / missing).string() +
                               " (beside the program)\n")
            << missing;
        EXPECT_EQ(run.out, "") << missing;
        std::ofstream(path, std::ios::binary) << bytes;
    }
}

TEST_F(RuntimeFilesCopy, ShaderThatDoesNotCompileIsNamedAndStopsStartUp)
{
    const std::string& spoilt = shaderFiles.back();
    std::ofstream(data / spoilt, std::ios::binary) << "#version 330 core\nvoid main() { broken }\n";
    const ProgramRun run = runDemoProgram();
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.err, "Shader compilation failed: " + spoilt)) << run.err;
}

// Each effect's two files are looked up just before the effect is built, so start-up stops at
// the first effect, in the order they are built, whose file is missing or does not build.
TEST_F(RuntimeFilesCopy, StartUpStopsAtTheFirstEffectThatCannotBeBuilt)
{
    const std::string brokenShader = "#version 330 core\nvoid main() { broken }\n";
    const struct {
        const char* spoilt;
        const char* removed;
        std::string reported;
    } cases[] = {
        {"src/FS_Metaballs.glsl", "src/FS_Pixelizer.glsl", "Shader compilation failed: src/FS_Metaballs.glsl"},
        {"src/FS_LifeShade.glsl", "src/FS_Pixelizer.glsl", "Missing data file src/FS_Pixelizer.glsl"},
        {"src/VS_Pixelizer.glsl", "src/VS_Life.glsl", "Shader compilation failed: src/VS_Pixelizer.glsl"},
    };
    for (const auto& c : cases) {
        const std::string spoiltBytes = readFile(data / c.spoilt);
        const std::string removedBytes = readFile(data / c.removed);
        std::ofstream(data / c.spoilt, std::ios::binary) << brokenShader;
        fs::remove(data / c.removed);
        const ProgramRun run = runDemoProgram();
        EXPECT_EQ(run.exitStatus, 1) << c.reported;
        EXPECT_TRUE(contains(run.err, c.reported)) << run.err;
        std::ofstream(data / c.spoilt, std::ios::binary) << spoiltBytes;
        std::ofstream(data / c.removed, std::ios::binary) << removedBytes;
    }
}

// The whole show at its own speed, in this process so that the displayed frames can be counted:
// 48 s at the demo's 50 frames per second. Frame n is never shown before n / 50 s, so the last
// one not before 48 s, however fast the machine. OpenAL's wave backend records what the stream
// played, which must be the soundtrack sample for sample, and the demo prints its two song lines
// and nothing else.
TEST(DemoRunTest, PlaysAllFramesWithItsSoundtrackAndReturnsZero)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    const std::vector<std::int16_t>& song = demoSoundtrack();
    ASSERT_GT(song.size(), 45u * sampleRate);
    TempDirectory scratch;
    const fs::path recording = scratch.path / "played.wav";
    std::ofstream(scratch.path / "openal.conf") << waveBackendConfiguration(recording);
    // Read when the stream opens the device, which nothing in this process has done yet; the
    // suite's null backend would override the configuration's choice.
    ::setenv("ALSOFT_CONF", (scratch.path / "openal.conf").c_str(), 1);
    ::unsetenv("ALSOFT_DRIVERS");

    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    DemoOptions options;
    options.framesDisplayed = &frames;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = runDemo(options);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << err;
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(48));
    EXPECT_EQ(frames, 2401);
    EXPECT_EQ(out, songLines(song)[0] + "\n" + songLines(song)[1] + "\n");
    EXPECT_EQ(unexpectedErrorLines(err), std::vector<std::string>{});

    // The device was closed with the last sound object, at the demo's teardown.
    const WaveRecording wave = readWave(recording);
    ASSERT_TRUE(wave.complete) << wave.problem;
    const SoundtrackComparison heard = compareWithSong(wave.samples, song);
    // The silence before the stream's first buffer grows when the machine is busy; only a stream
    // that never started would come near this.
    EXPECT_LT(heard.leadingSilence, 10u * sampleRate) << "the soundtrack started late";
    EXPECT_EQ(heard.matching, heard.compared) << "the recording departs from the soundtrack at sample "
                                              << heard.matching;
    EXPECT_GE(heard.matching, 45u * sampleRate) << "less than 45 s of the soundtrack was played";
    EXPECT_TRUE(heard.silentAfterSong);
    std::cout << "recorded " << wave.samples.size() << " samples: " << heard.leadingSilence
              << " of leading silence, then " << heard.matching << " soundtrack samples\n";
}

// The whole show through the same code on a pacer clock that never waits: every frame, the
// soundtrack's start and the teardown in the time the machine takes to draw them. The
// sanitizer builds run this instead of the real-time run above.
TEST(DemoFastClockTest, PlaysAllFramesAndReturnsZero)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    InstantPacerClock clock;
    long frames = 0;
    DemoOptions options;
    options.pacerClock = &clock;
    options.framesDisplayed = &frames;
    EXPECT_EQ(runDemo(options), 0);
    EXPECT_EQ(frames, 2401);
}

// The demo's stream, but its first samples are handed over only after a long moment, as on a slow
// device or a busy machine: its source starts playing that much after play() returns, where
// otherwise the gap is too small to tell apart.
class LateStartingStream : public TulkAudio {
public:
    static constexpr std::chrono::milliseconds delay{400};

    using TulkAudio::TulkAudio;
    ~LateStartingStream() override { stop(); }  // while onGetData below can still be called

protected:
    bool onGetData(Chunk& data) override
    {
        if (!handedOver) {
            handedOver = true;
            std::this_thread::sleep_for(delay);
        }
        return TulkAudio::onGetData(data);
    }

private:
    bool handedOver = false;  // the stream's thread alone calls onGetData
};

// The pacer's clock while the show is watched: the steady clock slowed down four times, so that
// even a loaded machine draws frames faster than they fall due and the pacer alone decides when
// each is shown (a show that falls behind shows nothing early, whenever its pacer started). Each
// reading first asks the sound library whether the stream's source plays, and the first that
// finds it playing is the music's start: never before the real one, so frames judged against it
// can only look earlier than they were, and never after the start of a pacer that waited for the
// source, since that pacer reads its start from this clock too.
class MusicWatchClock : public FramePacer::Clock {
public:
    static constexpr int slowdown = 4;

    FramePacer::TimePoint now() override
    {
        const bool playing = stream != nullptr && stream->sf::SoundSource::getStatus() == sf::SoundSource::Playing;
        const FramePacer::TimePoint time = origin + (std::chrono::steady_clock::now() - origin) / slowdown;
        if (playing && !musicStart)
            musicStart = time;
        return time;
    }

    void sleepUntil(FramePacer::TimePoint time) override
    {
        std::this_thread::sleep_until(origin + (time - origin) * slowdown);
    }

    const TulkAudio* stream = nullptr;  // while the show runs
    std::optional<FramePacer::TimePoint> musicStart;

private:
    const FramePacer::TimePoint origin = std::chrono::steady_clock::now();
};

// Frame n is shown no earlier than n / 50 s after the music really starts: when the sound
// library's source plays, a moment after play() returns (here 0.4 s, a quarter of that on the
// watching clock), not at play(). Nothing is shown before the music, frame 0 included. About a
// hundred frames are watched, then the window is closed.
TEST(DemoPacerStartTest, NoFrameIsShownBeforeItsTimeAfterTheMusicReallyStarts)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "run under xvfb-run";
    constexpr long watchedFrames = 100;
    // For the granularity of the clocks a pacer may use; a pacer that does not wait for the source
    // shows the first frames early by most of a frame (20 ms), the later ones by the whole delay.
    constexpr auto clockGranularity = std::chrono::milliseconds(1);
    MusicWatchClock clock;
    std::vector<FramePacer::TimePoint> shownAt;
    shownAt.reserve(2 * watchedFrames);
    std::string closeProblem;
    DemoOptions options;
    options.pacerClock = &clock;
    options.makeStream = [&clock](Synthesizer& synthesizer) -> std::unique_ptr<TulkAudio> {
        auto stream = std::make_unique<LateStartingStream>(&synthesizer);
        clock.stream = stream.get();
        return stream;
    };
    options.frameShown = [&](long frame) {
        EXPECT_EQ(frame, static_cast<long>(shownAt.size())) << "frames shown out of order";
        shownAt.push_back(clock.now());
        if (frame == watchedFrames)
            closeProblem = requestWindowClose(display, "Morvanta 2015 - Team quillon");
    };

    EXPECT_EQ(runDemo(options), 0);
    clock.stream = nullptr;

    ASSERT_EQ(closeProblem, "");
    ASSERT_TRUE(clock.musicStart) << "the stream's source never played: run with ALSOFT_DRIVERS=null";
    ASSERT_GT(shownAt.size(), static_cast<std::size_t>(watchedFrames));
    std::vector<std::string> early;
    for (std::size_t frame = 0; frame < shownAt.size(); ++frame) {
        const auto due = *clock.musicStart +
                         std::chrono::nanoseconds(static_cast<long long>(frame) * 1'000'000'000LL / framesPerSecond);
        if (shownAt[frame] + clockGranularity < due) {
            const double lead = std::chrono::duration<double, std::milli>(due - shownAt[frame]).count();
            early.push_back("frame " + std::to_string(frame) + " by " + std::to_string(lead) + " ms");
        }
    }
    EXPECT_EQ(early.size(), 0u) << "of " << shownAt.size() << " frames shown, these came before their time in the "
                                << "music (the first ten): " << testing::PrintToString(std::vector<std::string>(
                                       early.begin(), early.begin() + std::min<std::size_t>(early.size(), 10)));
}

}  // namespace
