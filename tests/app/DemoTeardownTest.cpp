// The demo's start-up and teardown, in this process with the demo's own code: which objects are
// made and released in which order, and what is printed when the window is closed before the
// first frame.
#include "app/Demo.h"
#include "support/InstantPacerClock.h"
#include "support/WindowCloseRequest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The window is asked to close once the loop is about to start, so that it closes before the
// first frame is drawn, as when a user closes it at once.
TEST(DemoTeardownTest, ClosedBeforeTheFirstFrameItPrintsTheSongLinesAndTearsDownInOrder)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "run under xvfb-run";
    std::vector<std::string> steps;
    std::string closeProblem;
    InstantPacerClock clock;
    long frames = -1;
    DemoOptions options;
    options.pacerClock = &clock;
    options.framesDisplayed = &frames;
    options.trace = [&](const char* step) {
        steps.emplace_back(step);
        if (steps.back() == "loop")
            closeProblem = requestWindowClose(display, "Morvanta 2015 - Team quillon");
    };

    testing::internal::CaptureStdout();
    const int status = runDemo(options);
    const std::vector<std::string> printed = linesOf(testing::internal::GetCapturedStdout());

    ASSERT_EQ(closeProblem, "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(frames, 0) << "the close request came before the first frame";
    const std::vector<std::string> expectedSteps = {
        "window", "show", "synthesizer", "audio stream", "scenes prepared", "song", "music", "loop",
        "quad deleted", "audio stream destroyed", "synthesizer destroyed", "window destroyed",
    };
    EXPECT_EQ(steps, expectedSteps);
    ASSERT_EQ(printed.size(), 2u) << testing::PrintToString(printed);
    EXPECT_EQ(printed[0].rfind("Song size: ", 0), 0u) << printed[0];
    EXPECT_EQ(printed[1].rfind("Song length: ", 0), 0u) << printed[1];
}

}  // namespace
