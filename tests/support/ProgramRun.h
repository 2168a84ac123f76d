#pragma once

#include "support/BuildPaths.h"
#include "support/TempDirectory.h"  // the programs run in scratch folders

#include <filesystem>
#include <string>

// Running the built programs as a user would, from tests.

struct ProgramRun {
    int exitStatus = -1;  // 128 + signal number when killed by a signal
    std::string out;
    std::string err;
};

// Runs `command` through the shell in `directory`, capturing both output streams.
ProgramRun runInDirectory(const std::filesystem::path& directory, const std::string& command);

std::string readFile(const std::filesystem::path& path);

// Paths of the built programs.
inline const std::string demoProgram = std::string(demoBinaryDir()) + "/demo";
inline const std::string captureProgram = std::string(demoBinaryDir()) + "/demo-capture";
