/*
 * Turns a data file's relative path into one that can be opened. dataFilePath gathers the working,
 * program and installed folders and passes them to resolveDataFile, which builds an ordered
 * candidate list and takes the first file that exists. The same list supplies the error text, so
 * the message names the places just as they were searched.
 */
#include "show/DataFiles.h"

#include <vector>

namespace fs = std::filesystem;

namespace {

struct Place {
    fs::path file;
    std::string label;
};

// The places in the order they are searched; a folder that is one searched before is not repeated.
std::vector<Place> placesToSearch(const fs::path& relative, const fs::path& workingFolder,
                                  const fs::path& programFolder, const fs::path& installedFolder)
{
    // This entry is always present and first, which is what makes front() valid here and in
    // resolveDataFile.
    std::vector<Place> places{{(workingFolder / relative).lexically_normal(), "from the working folder"}};
    const auto add = [&](const fs::path& folder, const std::string& label) {
        if (folder.empty())
            return;
        // Normalising makes the comparison work on spelling alone: "/opt/demo/./res/a" and
        // "/opt/demo/res/a" count as one place, but symbolic links are not followed.
        const fs::path file = (folder / relative).lexically_normal();
        for (const Place& place : places)
            if (place.file == file)
                return;
        places.push_back({file, label});
    };
    // add() will drop the program's folder as a duplicate here, so the first label has to mention
    // it or the message would seem to omit it.
    if (!programFolder.empty() && (programFolder / relative).lexically_normal() == places.front().file)
        places.front().label = "the working folder, which is also the program's folder";
    add(programFolder, "beside the program");
    add(installedFolder, "in the installed data folder");
    return places;
}

std::string missingMessage(const std::string& relativePath, const std::vector<Place>& places)
{
    std::string message = "Missing data file " + relativePath + ": looked for ";
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Three places read as "A, B and C", two as "A and B".
        if (i > 0)
            message += i + 1 == places.size() ? " and " : ", ";
        message += places[i].file.string() + " (" + places[i].label + ")";
    }
    return message;
}

}  // namespace

std::string resolveDataFile(const std::string& relativePath, const fs::path& workingFolder,
                            const fs::path& programFolder, const fs::path& installedFolder)
{
    const fs::path relative(relativePath);
    if (relative.is_absolute())
        return relativePath;
    const std::vector<Place> places = placesToSearch(relative, workingFolder, programFolder, installedFolder);
    // With an error code, exists() returns false for a place it cannot examine instead of
    // throwing, so the search moves on to the next.
    std::error_code error;
    if (fs::exists(places.front().file, error))
        return relativePath;
    for (std::size_t i = 1; i < places.size(); ++i)
        if (fs::exists(places[i].file, error))
            return places[i].file.string();
    throw DataFileMissing(missingMessage(relativePath, places));
}

fs::path installedDataFolder(const fs::path& programFolder)
{
#if defined(DEMO_INSTALLED_PROGRAM_FOLDER) && defined(DEMO_INSTALLED_DATA_FOLDER)
    if (programFolder.filename() != DEMO_INSTALLED_PROGRAM_FOLDER)
        return {};
    return programFolder.parent_path() / DEMO_INSTALLED_DATA_FOLDER;
#else
    // A build that is never installed (the web page's, with its files embedded) has no such place.
    (void)programFolder;
    return {};
#endif
}

std::string dataFilePath(const std::string& relativePath)
{
    std::error_code error;
    const fs::path workingFolder = fs::current_path(error);
    const fs::path programFolder = runningProgramFolder();
    // If the working folder cannot be read, "." still lets the system resolve the path against it.
    return resolveDataFile(relativePath, error ? fs::path(".") : workingFolder, programFolder,
                           installedDataFolder(programFolder));
}
