/*
 * Finds a data file by trying the working folder and then the program's folder, and throws with
 * the places searched if both fail. dataFilePath gathers the two folders from the system and
 * passes them to resolveDataFile, which depends on them alone.
 */
#include "app/DataFiles.h"

namespace fs = std::filesystem;

namespace {

std::string missingMessage(const std::string& relativePath, const fs::path& inWorkingFolder,
                           const fs::path& besideProgram)
{
    std::string message = "Missing data file " + relativePath + ": looked for " + inWorkingFolder.string();
    if (besideProgram.empty() || besideProgram == inWorkingFolder)
        return message + " (the working folder, which is also the program's folder)";
    return message + " (from the working folder) and " + besideProgram.string() + " (beside the program)";
}

}  // namespace

std::string resolveDataFile(const std::string& relativePath, const fs::path& workingFolder,
                            const fs::path& programFolder)
{
    const fs::path relative(relativePath);
    if (relative.is_absolute())
        return relativePath;
    std::error_code error;
    const fs::path inWorkingFolder = (workingFolder / relative).lexically_normal();
    // With an error code, exists returns false instead of throwing, so a folder that cannot be
    // examined counts as a miss and the search goes on.
    if (fs::exists(inWorkingFolder, error))
        return relativePath;
    const fs::path besideProgram =
        programFolder.empty() ? fs::path() : (programFolder / relative).lexically_normal();
    if (!besideProgram.empty() && fs::exists(besideProgram, error))
        return besideProgram.string();
    throw DataFileMissing(missingMessage(relativePath, inWorkingFolder, besideProgram));
}

fs::path runningProgramFolder()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    // An empty result makes resolveDataFile skip the second place.
    return error ? fs::path() : program.parent_path();
}

std::string dataFilePath(const std::string& relativePath)
{
    std::error_code error;
    const fs::path workingFolder = fs::current_path(error);
    // If the working folder cannot be read, "." still stands for it.
    return resolveDataFile(relativePath, error ? fs::path(".") : workingFolder, runningProgramFolder());
}
