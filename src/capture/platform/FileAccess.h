#pragma once

#include <filesystem>

// What demo-capture asks the system about its outputs, which POSIX and Windows ask differently
// (FileAccessLinux.cpp, FileAccessWindows.cpp; CMake builds the one of the target).

// Whether this process may create files in `directory`.
bool canWriteInto(const std::filesystem::path& directory);

// Whether standard error is a terminal, where progress can be rewritten in place.
bool standardErrorIsTerminal();
