/*
 * Holds one entry per data file of the show, with the path it is read from at present. The
 * constructor fills the list in the order showFiles gives, and shaderFiles, songFile and
 * patternFile find their entries by position alone. watchedPaths gives the paths worth watching;
 * one that has appeared belongs to switchToWorkingFolderCopy, one that has vanished to
 * fallBackFromRemoved. Both change inUse, so the accessors give the new path from then on.
 */
#include "studio/DataFileLocations.h"

#include "show/DataFiles.h"
#include "show/ShowFiles.h"

#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace {

// The order is a contract with songIndex in the header: two entries per shader pair, then song,
// then pattern. With three pairs the song would be entry 6 and the pattern entry 7.
std::vector<const char*> showFiles()
{
    std::vector<const char*> files;
    for (const ShaderPair& pair : showShaderPairs) {
        files.push_back(pair.vertexFile);
        files.push_back(pair.fragmentFile);
    }
    files.push_back(showSongFile);
    files.push_back(showPatternFile);
    return files;
}

std::string workingFolder()
{
    // With an error_code, current_path reports failure instead of throwing; "." then still names
    // the working folder for relative paths.
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    return error ? std::string(".") : folder.string();
}

}  // namespace

// A file in neither place is looked for in the working folder: the studio reports it there and
// reads it once it appears.
DataFileLocations::DataFileLocations(fs::path programFolder) : programFolder(std::move(programFolder))
{
    for (const char* relative : showFiles()) {
        // Stays the plain relative path if the search throws. The entry is added even then, since
        // leaving it out would shift the position of those after it.
        std::string inUse = relative;
        try {
            inUse = resolveDataFile(relative, workingFolder(), this->programFolder,
                                    installedDataFolder(this->programFolder));
        } catch (const DataFileMissing&) {
        }
        files.push_back({relative, inUse, relative});
    }
}

ShaderPaths DataFileLocations::shaderFiles() const
{
    ShaderPaths paths;
    for (std::size_t pair = 0; pair < showShaderPairs.size(); ++pair) {
        // Pair 1, for example, reads entries 2 and 3.
        paths.vertex[pair] = files[2 * pair].inUse;
        paths.fragment[pair] = files[2 * pair + 1].inUse;
    }
    return paths;
}

std::vector<std::string> DataFileLocations::watchedPaths() const
{
    std::vector<std::string> paths;
    for (const DataFile& file : files) {
        paths.push_back(file.inUse);
        // A file already read from the working folder has the same path twice; listing it once
        // avoids two reports of one change.
        if (file.inWorkingFolder != file.inUse)
            paths.push_back(file.inWorkingFolder);
    }
    return paths;
}

const DataFileLocations::DataFile* DataFileLocations::switchToWorkingFolderCopy(const std::string& path,
                                                                                std::string& replaced)
{
    for (DataFile& file : files) {
        // Paths are compared as text, so `path` must be spelled as watchedPaths gives it. A file
        // already read from there needs no switch.
        if (file.inWorkingFolder != path || file.inUse == path)
            continue;
        std::cout << file.relative << " appeared in the working folder: reading it instead of " << file.inUse
                  << std::endl;
        // Saved before inUse is overwritten; `replaced` stays untouched when nullptr is returned.
        replaced = file.inUse;
        file.inUse = path;
        return &file;
    }
    return nullptr;
}

const DataFileLocations::DataFile* DataFileLocations::fallBackFromRemoved(const std::string& path,
                                                                        std::string& replaced)
{
    for (DataFile& file : files) {
        if (file.inUse != path)
            continue;
        std::string next;
        try {
            next = resolveDataFile(file.relative, workingFolder(), programFolder, installedDataFolder(programFolder));
        } catch (const DataFileMissing&) {
            // The entry keeps its old path, so that path stays among the watched ones.
            return nullptr;
        }
        // The search found the same path again, so the file is back and nothing has to change.
        if (next == path)
            return nullptr;
        replaced = file.inUse;
        file.inUse = next;
        return &file;
    }
    return nullptr;
}

void DataFileLocations::tellWhereFilesAreRead() const
{
    const std::string folder = workingFolder();
    std::cout << "demo-studio reads and watches the show's files (src/*.glsl, res/korvane.sng, res/korvane.pat) in "
              << folder << std::endl;
    // Given this, the checks below answer false on an error instead of throwing.
    std::error_code error;
    const fs::path& program = programFolder;
    // Only a build folder (CMake's cache beside the program) holds copies; an unpacked release's
    // files are the originals.
    if (!program.empty() && fs::equivalent(program, folder, error) && fs::exists(program / "CMakeCache.txt", error))
        std::cout << "  This is the program's own folder: its files are copies made by the build. To edit the "
                     "sources themselves, start demo-studio in the folder that holds them (src/ and res/)."
                  << std::endl;
    for (const DataFile& file : files) {
        if (file.inUse == file.inWorkingFolder && fs::exists(file.inUse, error))
            continue;
        if (file.inUse != file.inWorkingFolder)
            std::cout << "  " << file.relative << " is not in this folder: reading " << file.inUse
                      << " (beside the program) until " << file.relative << " appears here" << std::endl;
        else
            std::cerr << "  " << file.relative << " is missing here and beside the program; it is read as soon as "
                      << "it appears here" << std::endl;
    }
}
