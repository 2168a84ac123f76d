#include "studio/DataFileLocations.h"
#include "support/BuildPaths.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Started in the program's own folder, the studio says the files are the build's copies only
// where they are: in a build folder, not in an unpacked release.
TEST(StudioFileLocationsTest, TheBuildCopiesNoticeOnlyInABuildFolder)
{
    const fs::path previous = fs::current_path();
    for (const bool buildFolder : {false, true}) {
        const TempDirectory program;
        fs::create_directories(program.path / "src");
        fs::create_directories(program.path / "res");
        fs::copy_file(fs::path(demoSourceDir()) / "res/korvane.sng", program.path / "res/korvane.sng");
        if (buildFolder)
            std::ofstream(program.path / "CMakeCache.txt") << "# CMake's cache\n";
        fs::current_path(program.path);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        DataFileLocations(program.path).tellWhereFilesAreRead();
        const std::string told = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        fs::current_path(previous);
        EXPECT_EQ(told.find("copies made by the build") != std::string::npos, buildFolder) << told;
    }
}

}  // namespace
