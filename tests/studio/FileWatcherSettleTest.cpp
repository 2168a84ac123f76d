/*
 * Drives a FileWatcher through edits, removals and returns of real files in a temporary directory,
 * with the time passed by hand to each changes() call, so no test waits. A change counts from the
 * call that first sees it, not from the write, and is reported once a full settle has gone by
 * without another.
 */
#include "studio/FileWatcher.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Change = FileWatcher::Change;
constexpr std::int64_t settle = 100000;

void write(const std::filesystem::path& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next changes() call.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class FileWatcherSettleTest : public ::testing::Test {
protected:
    FileWatcher startWatching()
    {
        write(shader, "void main() {}\n");
        return FileWatcher({shader.string(), missing.string()}, settle);
    }

    TempDirectory directory;
    std::filesystem::path shader = directory.path / "FS_Test.glsl";
    std::filesystem::path missing = directory.path / "VS_Test.glsl";
    // Must stay the last member: its initializer uses the directory and both paths.
    FileWatcher watcher = startWatching();
};

// Truncated, then written in two pieces: one change, once the file has kept still.
TEST_F(FileWatcherSettleTest, AWriteInStepsIsReportedOnceWhenItHasSettled)
{
    write(shader, "");
    EXPECT_TRUE(watcher.changes(1000).empty());
    write(shader, "void main()");
    EXPECT_TRUE(watcher.changes(1000 + settle - 1).empty());
    write(shader, "void main() { }\n");
    // The third write is first seen here, at 151000, which restarts the wait: 250999 is still too
    // early, 251000 reports.
    EXPECT_TRUE(watcher.changes(1000 + settle + 50000).empty());
    EXPECT_TRUE(watcher.changes(1000 + 2 * settle + 49999).empty());
    EXPECT_EQ(watcher.changes(1000 + 2 * settle + 50000), (std::vector<Change>{{shader.string(), false}}));
    EXPECT_EQ(watcher.lastChange(shader.string()), 1000 + settle + 50000);
    EXPECT_TRUE(watcher.changes(10000000).empty());
}

TEST_F(FileWatcherSettleTest, RemovalsAreReportedAndFilesThatAppearToo)
{
    std::filesystem::remove(shader);
    write(missing, "void main() {}\n");
    EXPECT_TRUE(watcher.changes(0).empty());
    EXPECT_EQ(watcher.changes(settle),
              (std::vector<Change>{{shader.string(), true}, {missing.string(), false}}));
    write(shader, "void main() {}\n");
    // Called only so that the watcher sees the file back at 100001; it is due at 200001.
    watcher.changes(settle + 1);
    EXPECT_EQ(watcher.changes(2 * settle + 1), (std::vector<Change>{{shader.string(), false}}));
}

// Removed and written again before it settled (an editor's save by rename): a change, not a removal.
TEST_F(FileWatcherSettleTest, AFileGoneAndBackWithinTheSettlingTimeIsOneChange)
{
    std::filesystem::remove(shader);
    EXPECT_TRUE(watcher.changes(0).empty());
    write(shader, "void main() { }\n");
    EXPECT_TRUE(watcher.changes(settle / 2).empty());
    EXPECT_EQ(watcher.changes(settle / 2 + settle), (std::vector<Change>{{shader.string(), false}}));
}

}  // namespace
