// The real demo program, closed by a request to its window: its own X server, its sound
// recorded by OpenAL's wave backend, its output streams and exit status. The whole show from
// start to end is DemoRunTest's (DemoProgramTest.cpp).
#include "support/ChildProcess.h"
#include "support/PrivateXServer.h"
#include "support/ProgramRun.h"
#include "support/WindowCloseRequest.h"
#include "support/WaveRecording.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int sampleRate = 44100;
const std::string windowTitle = "Morvanta 2015 - Team quillon";

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class DemoEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(xServer.running()) << xServer.failure;
        recording = scratch / "played.wav";
        std::ofstream(scratch / "openal.conf") << waveBackendConfiguration(recording);
    }

    ChildProcess::Options demoOptions() const
    {
        ChildProcess::Options options;
        options.workingDirectory = demoBinaryDir();
        options.setEnvironment = {{"DISPLAY", xServer.display}, {"ALSOFT_CONF", (scratch / "openal.conf").string()}};
        // In the sanitizer build, leaks suppressed inside the system's libraries would be
        // listed on standard error at exit.
        const char* leakOptions = std::getenv("LSAN_OPTIONS");
        options.setEnvironment.emplace_back("LSAN_OPTIONS",
                                            std::string(leakOptions != nullptr ? leakOptions : "") + ":print_suppressions=0");
        // The test suite's null backend would override the configuration's choice.
        options.unsetEnvironment = {"ALSOFT_DRIVERS"};
        options.stdoutFile = scratch / "out.txt";
        options.stderrFile = scratch / "err.txt";
        return options;
    }

    std::vector<std::string> outputLines() const { return linesOf(readFile(scratch / "out.txt")); }
    std::string errorOutput() const { return readFile(scratch / "err.txt"); }

    // Waits until the demo has printed its soundtrack's size and length: rendering is done and
    // playback and the pictures start right after.
    bool waitForSoundtrackLines(std::chrono::seconds limit) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (outputLines().size() >= 2)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Starts `program`, lets it play for two seconds after its song lines, closes its window and
    // expects an orderly end: exit 0, the song lines and nothing unexpected on standard error.
    void playsTwoSecondsAndClosesCleanly(const std::string& program, const ChildProcess::Options& options)
    {
        ChildProcess run({program}, options);
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(waitForSoundtrackLines(120s)) << "the demo did not start: " << errorOutput();
        std::this_thread::sleep_for(2s);
        ASSERT_FALSE(run.waitFor(0ms)) << "the demo ended early: " << run.endDescription() << "\n" << errorOutput();
        ASSERT_EQ(requestWindowClose(xServer.display, windowTitle), "");
        ASSERT_TRUE(run.waitFor(10s)) << "the demo is still running 10 s after the close request";
        EXPECT_EQ(run.exitStatus(), 0) << run.endDescription() << "\n" << errorOutput();
        expectTheSongLines();
        EXPECT_EQ(joined(unexpectedErrorLines(errorOutput())), "");
    }

    void expectTheSongLines() const { EXPECT_EQ(outputLines(), songLines(demoSoundtrack())); }

    TempDirectory scratchFolder;
    const fs::path scratch = scratchFolder.path;
    PrivateXServer xServer;
    fs::path recording;
    const std::string demo = std::string(demoBinaryDir()) + "/demo";
};

TEST_F(DemoEndToEndTest, CloseRequestInTheLifeSceneEndsWithAFullTeardown)
{
    const std::vector<std::int16_t>& song = demoSoundtrack();

    ChildProcess run({demo}, demoOptions());
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(waitForSoundtrackLines(120s)) << "the demo did not start: " << errorOutput();
    // The Life scene runs from 16 s to 32 s of pictures: 19 s is well inside it.
    std::this_thread::sleep_for(19s);
    ASSERT_FALSE(run.waitFor(0ms)) << "the demo ended by itself: " << run.endDescription();
    const std::string problem = requestWindowClose(xServer.display, windowTitle);
    ASSERT_EQ(problem, "");
    const auto closed = std::chrono::steady_clock::now();

    ASSERT_TRUE(run.waitFor(10s)) << "the demo is still running 10 s after the close request";
    const auto teardown = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closed);
    EXPECT_LT(teardown, 3s);
    std::cout << "ended " << teardown.count() << " ms after the close request\n";
    EXPECT_EQ(run.exitStatus(), 0) << run.endDescription() << "\n" << errorOutput();
    expectTheSongLines();
    EXPECT_EQ(joined(unexpectedErrorLines(errorOutput())), "");

    // The stream was stopped and the device closed: the recording is a finished file holding
    // the soundtrack up to the moment of closing, then only the silence the device wrote until
    // it was closed.
    const WaveRecording wave = readWave(recording);
    ASSERT_TRUE(wave.complete) << wave.problem;
    const SoundtrackComparison heard = compareWithSong(wave.samples, song);
    EXPECT_TRUE(heard.silentAfterMatch) << "the recording departs from the soundtrack at sample "
                                        << heard.matching << " with sound that is not in it";
    EXPECT_GT(heard.matching, 16u * sampleRate);
    EXPECT_LT(heard.matching, 30u * sampleRate) << "the sound went on after the close request";
    std::cout << "recorded " << heard.matching << " soundtrack samples before the close\n";
}

// The demo reads the eight shader files and the two song files and nothing else: in a folder that
// holds only those beside a copy of the program, started from there, it plays.
TEST_F(DemoEndToEndTest, WithOnlyItsEightShaderFilesAndTwoSongFilesItPlays)
{
    const fs::path folder = scratch / "release";
    const char* dataFiles[] = {
        "src/VS_Metaballs.glsl", "src/FS_Metaballs.glsl", "src/VS_Pixelizer.glsl", "src/FS_Pixelizer.glsl",
        "src/VS_Life.glsl",      "src/FS_Life.glsl",      "src/VS_LifeShade.glsl", "src/FS_LifeShade.glsl",
        "res/korvane.sng",       "res/korvane.pat",
    };
    for (const char* file : dataFiles) {
        fs::create_directories((folder / file).parent_path());
        fs::copy_file(fs::path(demoSourceDir()) / file, folder / file);
    }
    fs::copy_file(demo, folder / "demo");
    ChildProcess::Options options = demoOptions();
    options.workingDirectory = folder;
    playsTwoSecondsAndClosesCleanly((folder / "demo").string(), options);
}

// Started from a folder that holds none of its files, the demo finds its shaders and songs beside
// its executable and runs as from the build folder.
TEST_F(DemoEndToEndTest, StartedFromAnUnrelatedFolderItUsesTheFilesBesideItself)
{
    ChildProcess::Options options = demoOptions();
    options.workingDirectory = scratch;
    playsTwoSecondsAndClosesCleanly(demo, options);
}

}  // namespace
