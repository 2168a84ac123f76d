// The demo restarts itself once, at its start, with the C library's huge-page allocation where the
// kernel gives huge pages only on request (see app/HugePageRestart); the decision itself is
// tested in HugePageRestartTest. This looks at the process the user actually gets.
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

TEST(DemoRestartTest, TheRunningShowAllocatesWithHugePagesAndKeepsTheUsersOwnTunables)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "run under xvfb-run";
    if (readFile("/sys/kernel/mm/transparent_hugepage/enabled").find("[madvise]") == std::string::npos)
        GTEST_SKIP() << "this kernel gives transparent huge pages to all memory or to none: no restart";

    TempDirectory scratch;
    ChildProcess::Options options;
    options.workingDirectory = DEMO_BINARY_DIR;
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
    // The environment the running process was started with.
    const std::string environment = readFile("/proc/" + std::to_string(demo.processId()) + "/environ");
    EXPECT_EQ(requestWindowClose(display, "Morvanta 2015 - Team quillon"), "");
    ASSERT_TRUE(demo.waitFor(10s)) << "the demo did not end after the close request";
    EXPECT_EQ(demo.exitStatus(), 0) << readFile(scratch.path / "err.txt");

    // The C library reads its tunables in place, and may leave NULs where the colons were, so
    // each tunable is looked for on its own.
    for (const char* tunable : {"glibc.malloc.arena_max=2", "glibc.malloc.hugetlb=1"})
        EXPECT_NE(environment.find(tunable), std::string::npos)
            << tunable << ": the show runs without huge pages, or lost the user's own tunables";
    // The show played once: the restarted program did not start a second time.
    const std::string out = readFile(scratch.path / "out.txt");
    EXPECT_EQ(out.find("Song length"), out.rfind("Song length")) << out;
}

}  // namespace
