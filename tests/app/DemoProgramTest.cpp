#include "app/Demo.h"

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

TEST(DemoProgramTest, WithoutDisplayItSaysSoAndExitsOne)
{
    const ProgramRun run = runInDirectory(DEMO_BINARY_DIR, "env -u DISPLAY ALSOFT_DRIVERS=null " + demoProgram);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.err, "DISPLAY is not set")) << run.err;
    EXPECT_EQ(run.out, "") << "nothing is started without a display";
}

TEST(DemoProgramTest, WithAnUnreachableDisplayItSaysSoAndExitsOne)
{
    const ProgramRun run = runInDirectory(DEMO_BINARY_DIR, "DISPLAY=:4321 ALSOFT_DRIVERS=null " + demoProgram);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.err, "Cannot open the X display \":4321\"")) << run.err;
}

// The run-time files beside the built demo, copied into a scratch directory so that one of them
// can be taken away or spoilt.
class RuntimeFilesCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        for (const char* folder : {"src", "res"}) {
            const fs::path from = fs::path(DEMO_BINARY_DIR) / folder;
            if (fs::exists(from))
                fs::copy(from, scratch.path / folder, fs::copy_options::recursive);
        }
        if (fs::exists(scratch.path / "src"))
            for (const auto& entry : fs::directory_iterator(scratch.path / "src"))
                if (entry.path().extension() == ".glsl")
                    shaderFiles.push_back("src/" + entry.path().filename().string());
        std::sort(shaderFiles.begin(), shaderFiles.end());
    }

    ProgramRun runDemoProgram() { return runInDirectory(scratch.path, "ALSOFT_DRIVERS=null " + demoProgram); }

    TempDirectory scratch;
    std::vector<std::string> shaderFiles;
};

TEST_F(RuntimeFilesCopy, EachMissingShaderFileIsNamedAndStopsStartUp)
{
    if (shaderFiles.empty())
        GTEST_SKIP() << "the demo reads no shader files yet";
    for (const std::string& missing : shaderFiles) {
        const fs::path path = scratch.path / missing;
        const std::string bytes = readFile(path);
        fs::remove(path);
        const ProgramRun run = runDemoProgram();
        EXPECT_EQ(run.exitStatus, 1) << missing;
        EXPECT_TRUE(contains(run.err, "Cannot open shader object file: " + missing)) << missing << ": " << run.err;
        std::ofstream(path, std::ios::binary) << bytes;
    }
}

TEST_F(RuntimeFilesCopy, ShaderThatDoesNotCompileIsNamedAndStopsStartUp)
{
    if (shaderFiles.empty())
        GTEST_SKIP() << "the demo reads no shader files yet";
    const std::string& spoilt = shaderFiles.back();
    std::ofstream(scratch.path / spoilt, std::ios::binary) << "#version 330 core\nvoid main() { broken }\n";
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
    EXPECT_EQ(runDemo(&frames), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(48));
    EXPECT_EQ(frames, 2401);
}

}  // namespace
