#include "studio/FileWatcher.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

void write(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Two files that exist and one that does not, when the watcher starts.
class FileWatcherTest : public ::testing::Test {
protected:
    FileWatcher startWatching()
    {
        write(shader, "void main() {}\n");
        write(song, "1 1 1 1 1 0 0 0\n");
        return FileWatcher({shader.string(), song.string(), missing.string()});
    }

    TempDirectory directory;
    std::filesystem::path shader = directory.path / "FS_Test.glsl";
    std::filesystem::path song = directory.path / "test.sng";
    std::filesystem::path missing = directory.path / "missing.pat";
    FileWatcher watcher = startWatching();
};

TEST_F(FileWatcherTest, NothingChangedNothingReported)
{
    EXPECT_TRUE(watcher.changedFiles().empty());
    EXPECT_TRUE(watcher.changedFiles().empty());
}

TEST_F(FileWatcherTest, AnEditIsReportedOnce)
{
    write(song, "2 1 1 1 1 0 0 0\n");
    EXPECT_EQ(watcher.changedFiles(), std::vector<std::string>{song.string()});
    EXPECT_TRUE(watcher.changedFiles().empty());
}

// Editors that save into a new file and rename it over the old one; a same-size rewrite within
// the file system's time resolution still gives the file a new identity.
TEST_F(FileWatcherTest, AFileReplacedByRenameIsReported)
{
    const std::filesystem::path saved = directory.path / "FS_Test.glsl.new";
    write(saved, "void main() {}\n");
    std::filesystem::rename(saved, shader);
    EXPECT_EQ(watcher.changedFiles(), std::vector<std::string>{shader.string()});
}

TEST_F(FileWatcherTest, AFileThatDisappearsIsReportedWhenItComesBack)
{
    std::filesystem::remove(shader);
    EXPECT_TRUE(watcher.changedFiles().empty());
    write(shader, "void main() { }\n");
    write(missing, "# 0\n");
    EXPECT_EQ(watcher.changedFiles(), (std::vector<std::string>{shader.string(), missing.string()}));
}

}  // namespace
