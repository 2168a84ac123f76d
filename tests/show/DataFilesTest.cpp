/*
 * Pins down where a data file is looked for and what is said when it is nowhere. The fixture lays
 * out three folders below a scratch folder, and its cases either place copies of one file in them
 * or leave them empty, then check the returned path or the whole error text. The remaining cases
 * cover the two functions that work out the program's folder and, from it, the installed data
 * folder.
 */
#include "show/DataFiles.h"
#include "support/BuildPaths.h"

#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string shader = "src/VS_Metaballs.glsl";

// A working folder, a program folder and an installed data folder, each of which may hold the
// data file.
class DataFileLookup : public ::testing::Test {
protected:
    void put(const fs::path& folder, const std::string& relative)
    {
        fs::create_directories((folder / relative).parent_path());
        std::ofstream(folder / relative) << "x";
    }

    std::string resolve(const std::string& relative) { return resolveDataFile(relative, working, program, installed); }

    // Must stay the first member: the three paths below are initialised from it, and members are
    // initialised in the order of their declaration.
    TempDirectory scratch;
    fs::path working = scratch.path / "work";
    fs::path program = scratch.path / "release";
    fs::path installed = scratch.path / "usr/share/games/morvanta-2015";
};

TEST_F(DataFileLookup, TheWorkingFolderComesFirstThenTheProgramsThenTheInstalledOne)
{
    // A hit in the working folder gives back the relative name unchanged, while the other two give
    // the joined path. With copies beside the program and in the installed folder, the program's
    // wins.
    const struct {
        bool inWorking;
        bool besideProgram;
        bool inInstalled;
        std::string expected;
    } cases[] = {
        {true, true, true, shader},
        {true, false, false, shader},
        {true, false, true, shader},
        {false, true, false, (program / shader).string()},
        {false, true, true, (program / shader).string()},
        {false, false, true, (installed / shader).string()},
    };
    for (const auto& c : cases) {
        // Clears the files of the previous row, which could otherwise answer for this one. The
        // scratch folder itself goes too and is made again with the three folders.
        fs::remove_all(scratch.path);
        for (const fs::path& folder : {working, program, installed})
            fs::create_directories(folder);
        if (c.inWorking)
            put(working, shader);
        if (c.besideProgram)
            put(program, shader);
        if (c.inInstalled)
            put(installed, shader);
        EXPECT_EQ(resolve(shader), c.expected) << "in working folder " << c.inWorking << ", beside program "
                                               << c.besideProgram << ", in installed folder " << c.inInstalled;
    }
}

TEST_F(DataFileLookup, AMissingFileIsNamedWithEveryPlaceOnOneLine)
{
    // Caught by hand because the text of the exception is what matters here. No file has been put
    // anywhere, so the lookup has to fail.
    try {
        resolve(shader);
        FAIL() << "no error";
    } catch (const DataFileMissing& missing) {
        // The whole text is compared, so the order of the places, the commas and the "and" before
        // the last one are all fixed.
        EXPECT_EQ(std::string(missing.what()),
                  "Missing data file src/VS_Metaballs.glsl: looked for " + (working / shader).string() +
                      " (from the working folder), " + (program / shader).string() + " (beside the program) and " +
                      (installed / shader).string() + " (in the installed data folder)");
    }
}

TEST_F(DataFileLookup, AFolderSearchedTwiceIsNamedOnce)
{
    // When the program's folder is the working folder, one label covers both; when the installed
    // folder repeats an earlier one, it is dropped; an empty path is not searched or named. So
    // three equal folders leave a single place.
    const struct {
        fs::path program;
        fs::path installed;
        std::string places;
    } cases[] = {
        {working, installed,
         (working / shader).string() + " (the working folder, which is also the program's folder) and " +
             (installed / shader).string() + " (in the installed data folder)"},
        {program, program,
         (working / shader).string() + " (from the working folder) and " + (program / shader).string() +
             " (beside the program)"},
        {working, working, (working / shader).string() + " (the working folder, which is also the program's folder)"},
        {fs::path(), fs::path(), (working / shader).string() + " (from the working folder)"},
    };
    for (const auto& c : cases) {
        try {
            // Called directly, since resolve() always passes the fixture's own program and
            // installed folders.
            resolveDataFile(shader, working, c.program, c.installed);
            // Unlike FAIL, this does not return, so the remaining rows are still tried.
            ADD_FAILURE() << "no error for " << c.places;
        } catch (const DataFileMissing& missing) {
            EXPECT_EQ(std::string(missing.what()), "Missing data file " + shader + ": looked for " + c.places);
        }
    }
}

TEST_F(DataFileLookup, AnAbsolutePathIsLeftAlone)
{
    // The file is never created, so the case also shows that an absolute path is not checked for
    // existence.
    const std::string absolute = (scratch.path / "elsewhere.glsl").string();
    EXPECT_EQ(resolve(absolute), absolute);
}

TEST(DataFilesTest, TheProgramFolderIsTheRunningExecutables)
{
    // The build folder is made canonical so that a symbolic link in its path does not make two
    // names of one folder differ.
    EXPECT_EQ(runningProgramFolder(), fs::canonical(demoBinaryDir()) / "tests");
}

TEST(DataFilesTest, OnlyAnInstalledProgramHasAnInstalledDataFolder)
{
    // A folder ending in usr/games is exchanged for its usr/share/games neighbour and whatever
    // stands before it is kept, so /tmp/root/usr/games stays below /tmp/root. Other folders, and
    // an empty one, give an empty path, which the lookup then leaves out.
    const struct {
        fs::path programFolder;
        fs::path expected;
    } cases[] = {
        {"/usr/games", "/usr/share/games/morvanta-2015"},
        {"/tmp/root/usr/games", "/tmp/root/usr/share/games/morvanta-2015"},
        {"/opt/morvanta-2015-1.0.0-Linux-x86_64", ""},
        {fs::canonical(demoBinaryDir()), ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(installedDataFolder(c.programFolder), c.expected) << c.programFolder;
}

}  // namespace
