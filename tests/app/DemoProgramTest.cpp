#include "app/Demo.h"
#include "support/BuildPaths.h"

#include "support/InstantPacerClock.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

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
        if (fs::exists(data / "src"))
            for (const auto& entry : fs::directory_iterator(data / "src"))
                if (entry.path().extension() == ".glsl")
                    shaderFiles.push_back("src/" + entry.path().filename().string());
        std::sort(shaderFiles.begin(), shaderFiles.end());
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
    if (shaderFiles.empty())
        GTEST_SKIP() << "the demo reads no shader files yet";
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
    if (shaderFiles.empty())
        GTEST_SKIP() << "the demo reads no shader files yet";
    const std::string& spoilt = shaderFiles.back();
    std::ofstream(data / spoilt, std::ios::binary) << "#version 330 core\nvoid main() { broken }\n";
    const ProgramRun run = runDemoProgram();
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.err, "Shader compilation failed: " + spoilt)) << run.err;
}

// The whole show, in this process so that the displayed frames can be counted: 48 s at the
// demo's 50 frames per second. Frame n is never shown before n / 50 s, so the last one not
// before 48 s, however fast the machine.
TEST(DemoRunTest, PlaysAllFramesAndReturnsZero)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    DemoOptions options;
    options.framesDisplayed = &frames;
    EXPECT_EQ(runDemo(options), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(48));
    EXPECT_EQ(frames, 2401);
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

}  // namespace
