// The demo on screens without a 1280 x 720 mode: its full-screen window takes the screen's size
// and shows the show scaled to fit, centred between black bars, instead of in the window's
// lower-left corner.
#include "support/BuildPaths.h"
#include "support/ChildProcess.h"
#include "support/PrivateXServer.h"
#include "support/ProgramRun.h"
#include "support/ScreenGrab.h"
#include "support/WindowCloseRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct ScreenCase {
    const char* screen;
    int width;
    int height;
    // The picture's rectangle as a viewer sees it, rows from the top.
    int x;
    int y;
    int pictureWidth;
    int pictureHeight;
};

// A grab of the demo's screen a moment into scene 1, then a close request.
ScreenGrab grabTheRunningDemo(const ScreenCase& c, std::string& problem)
{
    PrivateXServer server(c.screen);
    if (!server.running()) {
        problem = server.failure;
        return {};
    }
    TempDirectory scratch;
    ChildProcess::Options options;
    options.workingDirectory = demoBinaryDir();
    options.setEnvironment = {{"DISPLAY", server.display}, {"ALSOFT_DRIVERS", "null"}};
    options.stdoutFile = scratch.path / "out.txt";
    options.stderrFile = scratch.path / "err.txt";
    ChildProcess demo({demoProgram}, options);
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (readFile(scratch.path / "out.txt").find("Song length") == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline || demo.waitFor(0ms)) {
            problem = "the demo did not start: " + readFile(scratch.path / "err.txt");
            return {};
        }
        std::this_thread::sleep_for(50ms);
    }
    // The song lines come before the first frame, which a loaded machine may take seconds to
    // show: grab until the middle of the picture's area is no longer the window's first black.
    ScreenGrab grab = grabScreen(server.display);
    const int middleX = c.x + c.pictureWidth / 2;
    const int middleY = c.y + c.pictureHeight / 2;
    while (grab.blackIn(middleX, middleY, 16, 16) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(250ms);
        grab = grabScreen(server.display);
    }
    std::this_thread::sleep_for(500ms);
    grab = grabScreen(server.display);
    problem = requestWindowClose(server.display, "Morvanta 2015 - Team quillon");
    if (problem.empty() && !demo.waitFor(10s))
        problem = "the demo did not end after the close request";
    else if (problem.empty() && demo.exitStatus() != 0)
        problem = "the demo ended with " + demo.endDescription() + ": " + readFile(scratch.path / "err.txt");
    return grab;
}

TEST(DemoScreenSizesTest, TheShowFillsTheScreenAsFarAsItsAspectAllowsBetweenBlackBars)
{
    const ScreenCase cases[] = {
        {"1920x1080x24", 1920, 1080, 0, 0, 1920, 1080},
        {"1280x1024x24", 1280, 1024, 0, 152, 1280, 720},
        {"1024x768x24", 1024, 768, 0, 96, 1024, 576},
    };
    for (const ScreenCase& c : cases) {
        std::string problem;
        const ScreenGrab grab = grabTheRunningDemo(c, problem);
        ASSERT_EQ(problem, "") << c.screen;
        ASSERT_EQ(grab.width, c.width) << c.screen;
        ASSERT_EQ(grab.height, c.height) << c.screen;
        EXPECT_TRUE(grab.blackIn(0, 0, c.width, c.y)) << c.screen << ": bar above";
        const int below = c.y + c.pictureHeight;
        EXPECT_TRUE(grab.blackIn(0, below, c.width, c.height - below)) << c.screen << ": bar below";
        // Scene 1's background is never black: the picture reaches each corner of its area.
        const int block = 16;
        const int left = c.x;
        const int right = c.x + c.pictureWidth - block;
        const int top = c.y;
        const int bottom = below - block;
        for (const auto& [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}})
            EXPECT_FALSE(grab.blackIn(x, y, block, block)) << c.screen << ": corner at " << x << ", " << y;
    }
}

}  // namespace
