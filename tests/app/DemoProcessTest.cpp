// The demo runs in the process it was started as: it does not replace itself at start (which
// debuggers, valgrind and supervisors would not follow), and it does not change the environment
// its children inherit. A user who wants the C library's huge-page allocation sets the tunable
// before starting it (README).
#include "support/BuildPaths.h"
#include "support/ChildProcess.h"
#include "support/ProgramRun.h"
#include "support/WindowCloseRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

// /proc/PID/environ: the environment the running program image was started with.
std::string startEnvironment(int processId)
{
    return readFile("/proc/" + std::to_string(processId) + "/environ");
}

TEST(DemoProcessTest, TheRunningShowIsTheProcessStartedWithTheEnvironmentGiven)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "run under xvfb-run";

    TempDirectory scratch;
    ChildProcess::Options options;
    options.workingDirectory = demoBinaryDir();
    options.setEnvironment = {{"ALSOFT_DRIVERS", "null"}, {"GLIBC_TUNABLES", "glibc.malloc.arena_max=2"}};
    options.stdoutFile = scratch.path / "out.txt";
    options.stderrFile = scratch.path / "err.txt";
    ChildProcess demo({demoProgram}, options);
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (readFile(scratch.path / "out.txt").find("Song length") == std::string::npos) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the show did not start";
        ASSERT_FALSE(demo.waitFor(0ms)) << "the demo ended: " << readFile(scratch.path / "err.txt");
        std::this_thread::sleep_for(50ms);
    }
    const std::string environment = startEnvironment(demo.processId());
    EXPECT_EQ(requestWindowClose(display, "Morvanta 2015 - Team quillon"), "");
    ASSERT_TRUE(demo.waitFor(10s)) << "the demo did not end after the close request";
    EXPECT_EQ(demo.exitStatus(), 0) << readFile(scratch.path / "err.txt");

    // A program image started afresh by exec would carry the environment it was given then.
    EXPECT_NE(environment.find("glibc.malloc.arena_max=2"), std::string::npos) << "the user's own tunable was lost";
    EXPECT_EQ(environment.find("hugetlb"), std::string::npos) << "the demo restarted itself with a tunable of its own";
    const std::string out = readFile(scratch.path / "out.txt");
    EXPECT_EQ(out.find("Song length"), out.rfind("Song length")) << out;
}

}  // namespace
