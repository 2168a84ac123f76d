/*
 * Resolves the running executable's link, turning failure into an empty path, not an exception.
 */
#include "show/DataFiles.h"

namespace fs = std::filesystem;

fs::path runningProgramFolder()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}
