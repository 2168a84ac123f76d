/*
 * Runs a shell command with both output streams redirected into a scratch folder, then reads those
 * files back whole.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

// Runs a shell command from the build root and collects its exit status and output.
struct ProgramRun {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

inline std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The scratch folder must exist already, since the shell creates the two files but not their
// folder.
inline ProgramRun runProgram(const std::string& command, const std::filesystem::path& scratch)
{
    const auto outPath = scratch / "stdout.txt";
    const auto errPath = scratch / "stderr.txt";
    const std::string full = command + " >" + outPath.string() + " 2>" + errPath.string();
    const int status = std::system(full.c_str());
    ProgramRun run;
    // WEXITSTATUS has meaning only after a normal exit, so a shell ended by a signal gives -1.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readWholeFile(outPath);
    run.err = readWholeFile(errPath);
    return run;
}
