// The song files and the sync table of VS_Life.glsl are generated from the score in
// tools/compose_korvane.py. These tests keep the committed files and the score from drifting
// apart, and guard the line length that the song reader can take in one read.

#include "support/BuildPaths.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path sourceDir{demoSourceDir()};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "korvane-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!path.empty()) {
            fs::remove_all(path, ignored);
        }
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    fs::path path;
};

const char* const songFiles[] = {"korvane.sng", "korvane.pat"};
const char* const syncShader = "VS_Life.glsl";
const std::string syncBegin = "// sync table begin: written by tools/compose_korvane.py from the score; do not edit\n";
const std::string syncEnd = "// sync table end\n";

// The shader with nothing between its sync table's marker lines.
std::string withoutSyncTable(const std::string& shader)
{
    const std::size_t begin = shader.find(syncBegin);
    const std::size_t end = shader.find(syncEnd);
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        return {};
    }
    return shader.substr(0, begin + syncBegin.size()) + shader.substr(end);
}

TEST(ComposeScript, RegeneratesTheCommittedSongFilesAndSyncTableExactly)
{
    if (std::system("python3 --version > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    TemporaryFolder out;
    ASSERT_FALSE(out.path.empty());
    // The script fills in the table of a shader whose table was emptied.
    const std::string committedShader = readFile(sourceDir / "src" / syncShader);
    const std::string emptied = withoutSyncTable(committedShader);
    ASSERT_FALSE(emptied.empty()) << "src/" << syncShader << " has no sync table marker lines";
    ASSERT_NE(emptied, committedShader);
    std::ofstream(out.path / syncShader, std::ios::binary) << emptied;

    const std::string command = "python3 \"" + (sourceDir / "tools" / "compose_korvane.py").string()
        + "\" --out \"" + out.path.string() + "\" --shaders \"" + out.path.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (const char* name : songFiles) {
        const std::string committed = readFile(sourceDir / "res" / name);
        const std::string generated = readFile(out.path / name);
        ASSERT_FALSE(committed.empty()) << name;
        EXPECT_TRUE(committed == generated)
            << "res/" << name << " differs from what tools/compose_korvane.py writes; "
            << "edit the score and run the script instead of editing the file";
    }
    EXPECT_TRUE(readFile(out.path / syncShader) == committedShader)
        << "the sync table in src/" << syncShader << " differs from what tools/compose_korvane.py "
        << "writes; run the script after changing the score";
}

TEST(ComposeScript, RefusesAShaderWithoutSyncTableMarkers)
{
    if (std::system("python3 --version > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    TemporaryFolder out;
    ASSERT_FALSE(out.path.empty());
    std::ofstream(out.path / syncShader, std::ios::binary) << "#version 330 core\n";
    const std::string command = "python3 \"" + (sourceDir / "tools" / "compose_korvane.py").string()
        + "\" --out \"" + out.path.string() + "\" --shaders \"" + out.path.string() + "\" 2> /dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(out.path / syncShader), "#version 330 core\n");
}

// The reader takes at most 49 characters per read; a longer line would be split and its
// remainder read as one more event or row, shifting the music.
TEST(ComposeScript, EveryLineFitsOneRead)
{
    for (const char* name : songFiles) {
        std::ifstream in(sourceDir / "res" / name);
        ASSERT_TRUE(in) << name;
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            EXPECT_LT(line.size(), 49u) << name << " line " << number << ": " << line;
        }
        EXPECT_GT(number, 0) << name;
    }
}

} // namespace
