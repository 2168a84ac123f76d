// The test programs' entry point: GoogleTest's, plus an X server of the test's own where the
// test schedule asks for one (DEMO_TEST_OWN_DISPLAY, see TestSchedule.cmake.in). Tests that open
// the demo's window, hide or move the pointer, or close a window found by its title then run
// beside each other without seeing each other's windows, and the programs they start inherit
// the display.
#include "support/PrivateXServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// ctest reports a run as skipped by a line in its output. A run of several tests (one suite, see
// TestSchedule.cmake.in) is skipped only when every test in it was: one skipped test beside a
// failed or a passed one must leave the run failed or passed.
class EverySkippedLine : public testing::EmptyTestEventListener {
    void OnTestProgramEnd(const testing::UnitTest& unit) override
    {
        if (unit.skipped_test_count() > 0 && unit.successful_test_count() == 0 && unit.failed_test_count() == 0)
            std::printf("Every test of this run was skipped\n");
    }
};

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new EverySkippedLine);
    if (std::getenv("DEMO_TEST_OWN_DISPLAY") != nullptr) {
        // Never destroyed: the window library and the GL driver still talk to the server while
        // the program exits. The server ends with this process (PrivateXServer.cpp).
        static const PrivateXServer* const ownServer = new PrivateXServer;
        if (!ownServer->running()) {
            std::fprintf(stderr, "The test's own X server did not start: %s\n", ownServer->failure.c_str());
            return 1;
        }
        ::setenv("DISPLAY", ownServer->display.c_str(), 1);
    }
    return RUN_ALL_TESTS();
}
