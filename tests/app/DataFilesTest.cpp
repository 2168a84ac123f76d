/*
 * Checks how a relative data path is resolved against a working folder and a program folder, and
 * what the error says when neither holds the file. The fixture builds both folders under one
 * scratch directory, and each test creates only the files its case needs. The last test instead
 * asks where the running test executable lies.
 */
#include "app/DataFiles.h"

#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string shader = "src/VS_Metaballs.glsl";

// A working folder and a program folder, each of which may hold the data file.
class DataFileLookup : public ::testing::Test {
protected:
    // Creates the parent folders first, because an ofstream does not make them and would fail
    // silently; the content is arbitrary.
    void put(const fs::path& folder, const std::string& relative)
    {
        fs::create_directories((folder / relative).parent_path());
        std::ofstream(folder / relative) << "x";
    }

    std::string resolve(const std::string& relative) { return resolveDataFile(relative, working, program); }

    // Must stay declared before the two paths, whose initializers read scratch.path.
    TempDirectory scratch;
    fs::path working = scratch.path / "work";
    fs::path program = scratch.path / "release";
};

TEST_F(DataFileLookup, TheWorkingFolderComesFirstAndKeepsThePathAsWritten)
{
    const struct {
        bool inWorking;
        bool besideProgram;
        std::string expected;
    } cases[] = {
        {true, true, shader},
        {true, false, shader},
        {false, true, (program / shader).string()},
    };
    for (const auto& c : cases) {
        // Clears the previous case's files, so a copy left in the working folder cannot hide the
        // one beside the program.
        fs::remove_all(scratch.path);
        fs::create_directories(working);
        fs::create_directories(program);
        if (c.inWorking)
            put(working, shader);
        if (c.besideProgram)
            put(program, shader);
        EXPECT_EQ(resolve(shader), c.expected) << "in working folder " << c.inWorking << ", beside program "
                                               << c.besideProgram;
    }
}

TEST_F(DataFileLookup, AMissingFileIsNamedWithBothPlacesOnOneLine)
{
    try {
        resolve(shader);
        // Reached only if nothing was thrown; FAIL also leaves the test.
        FAIL() << "no error";
    } catch (const DataFileMissing& missing) {
        const std::string message = missing.what();
        EXPECT_EQ(message, "Missing data file src/VS_Metaballs.glsl: looked for " + (working / shader).string() +
                               " (from the working folder) and " + (program / shader).string() +
                               " (beside the program)");
    }
}

TEST_F(DataFileLookup, OneFolderForBothIsNamedOnce)
{
    try {
        resolveDataFile("res/korvane.sng", working, working);
        FAIL() << "no error";
    } catch (const DataFileMissing& missing) {
        EXPECT_EQ(std::string(missing.what()),
                  "Missing data file res/korvane.sng: looked for " + (working / "res/korvane.sng").string() +
                      " (the working folder, which is also the program's folder)");
    }
}

TEST_F(DataFileLookup, AnAbsolutePathIsLeftAlone)
{
    // This file is never created, so the path must come back without an existence check.
    const std::string absolute = (scratch.path / "elsewhere.glsl").string();
    EXPECT_EQ(resolve(absolute), absolute);
}

TEST(DataFilesTest, TheProgramFolderIsTheRunningExecutables)
{
    // Canonical form resolves symbolic links in the build path, which would otherwise make equal
    // folders compare as different.
    EXPECT_EQ(runningProgramFolder(), fs::canonical(DEMO_BINARY_DIR) / "tests");
}

}  // namespace
