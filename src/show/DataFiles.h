#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

// The programs read their shaders and songs by relative paths ("src/VS_Metaballs.glsl",
// "res/korvane.sng"). A relative path is looked up in the working folder first, as it always was,
// then in the folder of the running program, so that an unpacked release runs whatever folder it
// is started from, and last, for a program installed by the Debian package, in the package's data
// folder: its programs lie apart from their data, in PREFIX/games and PREFIX/share/games/NAME.
// PREFIX is taken from where the program lies (/usr once installed, any folder the package is
// unpacked into with dpkg -x); the two folders below it are fixed by the build.

// A data file that is in none of the places; the message is one line for the user that names the
// file and every place searched.
class DataFileMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The path to open for `relativePath`: the path itself when it exists from the working folder (so
// messages name files exactly as before), else the same path beside the running program, else in
// the installed data folder. Throws DataFileMissing when none exists. An absolute path is returned
// unchanged.
std::string dataFilePath(const std::string& relativePath);

// The lookup itself, with the folders given; an empty program or installed folder is skipped.
std::string resolveDataFile(const std::string& relativePath, const std::filesystem::path& workingFolder,
                            const std::filesystem::path& programFolder,
                            const std::filesystem::path& installedFolder);

// The folder that holds the running program, empty when it cannot be found. The system says it
// (platform/ProgramFolderLinux.cpp reads /proc/self/exe, ProgramFolderWindows.cpp asks Windows).
std::filesystem::path runningProgramFolder();

// The installed data folder of a program in `programFolder`: PREFIX/share/games/NAME when the
// program lies in PREFIX/games, else empty (the build folder, the unpacked archive).
std::filesystem::path installedDataFolder(const std::filesystem::path& programFolder);
