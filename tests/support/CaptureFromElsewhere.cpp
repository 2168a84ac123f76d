/*
 * Runs the given program and then the build's own capture program, one after the other on the same
 * X server, and reads back the third frame of each. Results go out through a parameter because
 * ASSERT macros need a function that returns void.
 */
#include "support/CaptureFromElsewhere.h"

#include "support/PrivateXServer.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

void captureFrameFromElsewhere(const fs::path& program, const fs::path& scratch, FrameFromElsewhere& frames)
{
    const PrivateXServer xServer;
    ASSERT_TRUE(xServer.running()) << xServer.failure;
    const std::string environment = "DISPLAY=" + xServer.display + " ALSOFT_DRIVERS=null ";
    const fs::path elsewhere = scratch / "elsewhere";
    fs::create_directories(elsewhere);
    // The relative folder "frames" lands inside `elsewhere`, since the command runs from there.
    const ProgramRun fromElsewhere =
        runInDirectory(elsewhere, environment + "'" + program.string() + "' --png frames --frames 3");
    ASSERT_EQ(fromElsewhere.exitStatus, 0) << fromElsewhere.err;
    const fs::path own = scratch / "own";
    const ProgramRun built =
        runInDirectory(demoBinaryDir(), environment + captureProgram + " --png '" + own.string() + "' --frames 3");
    ASSERT_EQ(built.exitStatus, 0) << built.err;
    frames.elsewhere = readFile(elsewhere / "frames" / "frame-0003.png");
    frames.built = readFile(own / "frame-0003.png");
}
