#pragma once

#include "show/Show.h"

#include <filesystem>
#include <string>
#include <vector>

// Where the studio reads each of the show's files: at its relative path from the working folder,
// else beside the program, as the demo finds them; a file read from beside the program gives way
// to the working folder's copy as soon as that appears. The files are the shader pairs' vertex
// and fragment files in the show's order, then the song and the pattern file.
class DataFileLocations {
public:
    struct DataFile {
        std::string relative;
        std::string inUse;
        std::string inWorkingFolder;
    };

    // `programFolder`: the folder of the program (and its copies of the files).
    explicit DataFileLocations(std::filesystem::path programFolder);

    ShaderPaths shaderFiles() const;
    const std::string& songFile() const { return files[songIndex].inUse; }
    const std::string& patternFile() const { return files[songIndex + 1].inUse; }

    // Every place a change matters: the files in use and the working folder's copies to come.
    std::vector<std::string> watchedPaths() const;
    // When `path` is the working folder's copy of a file read from elsewhere, reads it from now on
    // and returns the file with the path it replaced; else nullptr.
    const DataFile* switchToWorkingFolderCopy(const std::string& path, std::string& replaced);
    // When `path`, a file in use, is gone: reads the next place in the search order from now on
    // and returns the file with the path it replaced; nullptr when no other place holds it.
    const DataFile* fallBackFromRemoved(const std::string& path, std::string& replaced);
    // Writes where each file is read from, for the terminal.
    void tellWhereFilesAreRead() const;

private:
    static constexpr std::size_t songIndex = 2 * showShaderPairs.size();

    std::filesystem::path programFolder;
    std::vector<DataFile> files;
};
