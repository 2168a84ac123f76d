/*
 * Checks the progress report of a capture: describe builds the text from frames done, total and
 * seconds, while an object counts frameDone calls and writes to a stream until finish closes the
 * report.
 */
#include "capture/CaptureProgress.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>
#include <string>

namespace {

// With 1200 frames in 30 s the rate is 40 a second, and the 1201 frames left need 30.025 s, shown
// as 0:30. At frame 0 there is no rate to divide by, so rate and time are left out.
TEST(CaptureProgressTest, LineTellsFramesDoneRateAndTimeLeft)
{
    EXPECT_EQ(CaptureProgress::describe(0, 2401, 0.0), "frame 0 of 2401");
    EXPECT_EQ(CaptureProgress::describe(1200, 2401, 30.0), "frame 1200 of 2401, 40.0 frames/s, 0:30 left");
    EXPECT_EQ(CaptureProgress::describe(401, 2401, 20.05), "frame 401 of 2401, 20.0 frames/s, 1:40 left");
    EXPECT_EQ(CaptureProgress::describe(2401, 2401, 60.0), "frame 2401 of 2401, 40.0 frames/s, 0:00 left");
}

TEST(CaptureProgressTest, WithoutTerminalWritesPlainLinesAndTheLastFrame)
{
    std::ostringstream out;
    CaptureProgress progress(450, out, false, 200);
    for (int i = 0; i < 450; ++i)
        progress.frameDone();
    progress.finish();
    const std::string text = out.str();
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // Lines at frames 200 and 400, then one from finish for 450, which is no multiple of 200.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_NE(text.find("frame 200 of 450"), std::string::npos) << text;
    EXPECT_NE(text.find("frame 400 of 450"), std::string::npos) << text;
    EXPECT_NE(text.find("frame 450 of 450"), std::string::npos) << text;
}

TEST(CaptureProgressTest, OnTerminalRewritesOneLineAndEndsIt)
{
    std::ostringstream out;
    CaptureProgress progress(3, out, true);
    for (int i = 0; i < 3; ++i)
        progress.frameDone();
    progress.finish();
    const std::string text = out.str();
    EXPECT_EQ(text.front(), '\r');
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.back(), '\n');
    const std::string lastLine = text.substr(text.rfind('\r') + 1);
    EXPECT_EQ(lastLine.rfind("frame 3 of 3", 0), 0u) << lastLine;
}

// 57 frames never reach the step of 200, so the only line comes from finish.
TEST(CaptureProgressTest, FinishAfterAnInterruptionShowsWhereItStopped)
{
    std::ostringstream out;
    CaptureProgress progress(2401, out, false, 200);
    for (int i = 0; i < 57; ++i)
        progress.frameDone();
    progress.finish();
    EXPECT_EQ(out.str().rfind("frame 57 of 2401", 0), 0u) << out.str();
}

}  // namespace
