/*
 * Runs a shell command with its output sent to files in a temporary folder, and reads them back
 * before that folder is removed.
 */
#include "support/ProgramRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

ProgramRun runInDirectory(const fs::path& directory, const std::string& command)
{
    TempDirectory outputs;
    const std::string shell = "cd '" + directory.string() + "' && " + command + " >'" +
                              (outputs.path / "out").string() + "' 2>'" + (outputs.path / "err").string() + "'";
    const int status = std::system(shell.c_str());
    ProgramRun run;
    // An exit with 3 gives 3; a shell killed by SIGKILL gives 128 + 9 = 137.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = readFile(outputs.path / "out");
    run.err = readFile(outputs.path / "err");
    return run;
}
