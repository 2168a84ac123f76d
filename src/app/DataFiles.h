#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

// The programs read their shaders and songs by relative paths ("src/VS_Metaballs.glsl",
// "res/korvane.sng"). A relative path is looked up in the working folder first, as it always was,
// and then in the folder of the running program, so that an unpacked release runs whatever folder
// it is started from.

// A data file that is in neither place; the message is one line for the user that names the file
// and both places searched.
class DataFileMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The path to open for `relativePath`: the path itself when it exists from the working folder (so
// messages name files exactly as before), else the same path beside the running program. Throws
// DataFileMissing when neither exists. An absolute path is returned unchanged.
std::string dataFilePath(const std::string& relativePath);

// The lookup itself, with both folders given.
std::string resolveDataFile(const std::string& relativePath, const std::filesystem::path& workingFolder,
                            const std::filesystem::path& programFolder);

// The folder that holds the running program (/proc/self/exe), empty when it cannot be read.
std::filesystem::path runningProgramFolder();
