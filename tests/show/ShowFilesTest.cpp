// The show's data files are listed once (show/ShowFiles.h): the show builds its programs from
// that list and the studio watches and rebuilds the same one, so every shader file of src/
// must be in it, once, with the pairs in the order the show builds them.
#include "show/ShowFiles.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(ShowFilesTest, EveryShaderFileOfTheShowIsListedOnce)
{
    std::set<std::string> onDisk;
    for (const auto& entry : fs::directory_iterator(fs::path(demoSourceDir()) / "src"))
        if (entry.path().extension() == ".glsl")
            onDisk.insert("src/" + entry.path().filename().string());
    std::multiset<std::string> listed;
    for (const ShaderPair& files : showShaderPairs) {
        listed.insert(files.vertexFile);
        listed.insert(files.fragmentFile);
        EXPECT_EQ(&shaderFilesOf(files.program), &files) << files.effect << " is not at its program's place";
    }
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), onDisk);
    EXPECT_EQ(listed.size(), onDisk.size()) << "a file is listed twice";
}

TEST(ShowFilesTest, FilesAreFoundFromTheWorkingFolderAsTheDemoFindsThem)
{
    // The tests run in the build folder, which holds copies of the data files.
    EXPECT_EQ(vertexShaderPath(ShowProgram::Life), "src/VS_Life.glsl");
    EXPECT_EQ(fragmentShaderPath(ShowProgram::LifeShade), "src/FS_LifeShade.glsl");
    const SongFiles song = findSongFiles();
    EXPECT_EQ(song.song, "res/korvane.sng");
    EXPECT_EQ(song.patterns, "res/korvane.pat");
}

}  // namespace
