#pragma once

#include <filesystem>
#include <string>

// Frame 3 as a capture program saves it when started from a folder that holds none of the show's
// files, next to the same frame as the build's demo-capture saves it from the build folder: the
// two must be the same picture when the program finds the build's files beside itself. Both runs
// use an X server of their own (see PrivateXServer.h). A failed run fails the calling test: call
// it inside ASSERT_NO_FATAL_FAILURE.
struct FrameFromElsewhere {
    std::string elsewhere;  // the PNG's bytes, empty when it was not saved
    std::string built;
};

void captureFrameFromElsewhere(const std::filesystem::path& captureProgram, const std::filesystem::path& scratch,
                               FrameFromElsewhere& frames);
