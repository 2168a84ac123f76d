// flash-check as a user runs it on frames piped in from a video.
#include "support/BuildPaths.h"
#include "support/ProgramRun.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

// Joined to the build folder because the tests run the program with a scratch folder as working
// directory.
const std::string flashCheck = std::string(demoBinaryDir()) + "/flash-check";

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// 100 raw RGB24 frames of 64 x 36, black and white in turn every `frames` frames.
void writeBlinkingFrames(const std::filesystem::path& path, int frames)
{
    // Opening truncates the file, so each case replaces the frames of the one before. Binary mode
    // keeps the bytes as they are; one frame is 64 * 36 * 3 = 6912 bytes.
    std::ofstream file(path, std::ios::binary);
    for (int frame = 0; frame < 100; ++frame)
        file << std::string(64 * 36 * 3, (frame / frames) % 2 == 1 ? '\xff' : '\0');
}

// With 6 frames per change, frames 0 to 5 are black and 6 to 11 white, so one full blink takes 12
// frames; with 10 it takes 20. With 1000, frame / frames stays 0 for all 100 frames, and the
// picture never changes.
TEST(FlashCheckTest, ReadsRawFramesAndSaysWhetherTheyStayWithinThreeFlashesASecond)
{
    TempDirectory scratch;
    const struct {
        int framesPerChange;
        int exitStatus;
        const char* verdict;
    } cases[] = {
        {6, 1, "most flashes in any second: 4"},
        {10, 0, "most flashes in any second: 2"},
        {1000, 0, "most flashes in any second: 0"},
    };
    for (const auto& c : cases) {
        writeBlinkingFrames(scratch.path / "frames.rgb", c.framesPerChange);
        const ProgramRun run = runInDirectory(
            scratch.path, flashCheck + " --raw 64x36 --per-frame figures.txt < frames.rgb");
        // Status 1 is a verdict on readable frames; input that cannot be used ends with 2, as the
        // next test expects.
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.out << run.err;
        EXPECT_TRUE(contains(run.out, c.verdict)) << run.out;
        EXPECT_TRUE(contains(run.out, "frames: 100")) << run.out;
        const std::string figures = readFile(scratch.path / "figures.txt");
        // 100 frames and the heading make 101 line ends, so the last line must end with one too.
        EXPECT_EQ(std::count(figures.begin(), figures.end(), '\n'), 101) << "a heading and one line per frame";
    }
}

TEST(FlashCheckTest, BadInputIsExplained)
{
    TempDirectory scratch;
    const struct {
        const char* arguments;
        const char* messagePart;
    } cases[] = {
        {"--raw 64x36 < /dev/null", "no whole frame of 64x36 RGB24 on standard input"},
        {"--raw 64", "unknown option, or one without its value: \"--raw\""},
        {"--fast", "unknown option, or one without its value: \"--fast\""},
    };
    // The arguments go through the shell, which is how the first case feeds empty input. A size
    // without its height, "64", gets the same message as an unknown option.
    for (const auto& c : cases) {
        const ProgramRun run = runInDirectory(scratch.path, flashCheck + " " + c.arguments);
        EXPECT_EQ(run.exitStatus, 2) << c.arguments;
        EXPECT_TRUE(contains(run.err, std::string("flash-check: ") + c.messagePart)) << c.arguments << ": " << run.err;
    }
}

}  // namespace
