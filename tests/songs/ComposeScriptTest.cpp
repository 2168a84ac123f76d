// The song files are generated from the score in tools/compose_korvane.py. These tests keep
// the committed files and the score from drifting apart, and guard the line length that the
// song reader can take in one read.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path sourceDir{DEMO_SOURCE_DIR};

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

TEST(ComposeScript, RegeneratesTheCommittedSongFilesExactly)
{
    if (std::system("python3 --version > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    TemporaryFolder out;
    ASSERT_FALSE(out.path.empty());
    const std::string command = "python3 \"" + (sourceDir / "tools" / "compose_korvane.py").string()
        + "\" --out \"" + out.path.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (const char* name : songFiles) {
        const std::string committed = readFile(sourceDir / "res" / name);
        const std::string generated = readFile(out.path / name);
        ASSERT_FALSE(committed.empty()) << name;
        EXPECT_TRUE(committed == generated)
            << "res/" << name << " differs from what tools/compose_korvane.py writes; "
            << "edit the score and run the script instead of editing the file";
    }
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
