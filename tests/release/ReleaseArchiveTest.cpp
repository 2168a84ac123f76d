// The release as a user gets it: the archive CPack makes from `cmake --install`, unpacked into
// a folder of its own and started from another folder.
#include "release/ReleasePackage.h"
#include "support/BuildPaths.h"
#include "support/CaptureFromElsewhere.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string packageName = std::string("morvanta-2015-") + DEMO_VERSION + "-Linux-x86_64";

// The archive is made and unpacked once for all cases.
class ReleaseArchiveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Held by pointer so that the folder's lifetime is the suite's: it is created here and
        // released in TearDownTestSuite, not during static destruction at program exit.
        scratch = std::make_unique<TempDirectory>();
        const ReleasePackage made = releasePackage(scratch->path / "package", "TGZ");
        const ProgramRun& packed = made.packing;
        packing = packed.out + packed.err;
        // Built on the folder that came back, not on the one passed in: with DEMO_RELEASE_PACKAGES
        // set, the archive lies in the shared folder.
        archive = made.folder / (packageName + ".tar.gz");
        fs::create_directories(scratch->path / "unpacked");
        // Nothing is asserted here. When packing fails, unpacking is skipped and the tool's output
        // stays in `packing` for SetUp to show.
        if (packed.exitStatus == 0 && fs::exists(archive))
            runInDirectory(scratch->path / "unpacked", "tar xzf '" + archive.string() + "'");
        tree = scratch->path / "unpacked" / packageName;
    }

    static void TearDownTestSuite() { scratch.reset(); }

    // A fatal failure in SetUp keeps the case's body from running, so every case reports the
    // packing output instead of failing later on paths that do not exist.
    void SetUp() override { ASSERT_TRUE(fs::exists(archive)) << "cpack made no " << archive << ":\n" << packing; }

    static std::unique_ptr<TempDirectory> scratch;
    static std::string packing;
    static fs::path archive;
    static fs::path tree;
};

std::unique_ptr<TempDirectory> ReleaseArchiveTest::scratch;
std::string ReleaseArchiveTest::packing;
fs::path ReleaseArchiveTest::archive;
fs::path ReleaseArchiveTest::tree;

TEST_F(ReleaseArchiveTest, UnpacksIntoOneFolderWithTheProgramsBesideTheirFiles)
{
    // Fatal, because filesUnder throws when it is given a folder that does not exist.
    ASSERT_TRUE(fs::is_directory(tree)) << "the archive does not unpack into " << packageName;
    // The demo and every program built from tools/, the shader files, the song files, the README.
    std::set<std::string> programs = {"demo"};
    // One program per source file directly in tools/, named by its stem: demo-capture.cpp stands
    // for the program demo-capture. A new tool is therefore expected in the archive without a
    // change here.
    for (const auto& entry : fs::directory_iterator(fs::path(demoSourceDir()) / "tools"))
        if (entry.path().extension() == ".cpp")
            programs.insert(entry.path().stem().string());
    // Shows that the scan really found the tools; with an empty result the comparison below would
    // expect too little.
    ASSERT_TRUE(programs.count("demo-capture"));
    std::set<std::string> expected = programs;
    expected.insert({"README.md", "res/korvane.sng", "res/korvane.pat"});
    // The web page goes beside the demo when the build makes it (Emscripten installed) and made it.
    if (DEMO_RELEASE_WITH_WEB_PAGE && fs::exists(fs::path(demoBinaryDir()) / "web/morvanta-2015.html"))
        expected.insert("morvanta-2015.html");
    for (const auto& entry : fs::directory_iterator(fs::path(demoSourceDir()) / "src"))
        if (entry.path().extension() == ".glsl")
            expected.insert("src/" + entry.path().filename().string());

    // Compared in both directions, so a file left out and a stray file both fail, and each one is
    // named.
    const std::set<std::string> unpacked = filesUnder(tree);
    for (const std::string& file : expected)
        EXPECT_TRUE(unpacked.count(file)) << file << " is missing from the archive";
    for (const std::string& file : unpacked)
        EXPECT_TRUE(expected.count(file)) << "unexpected file " << file;
    for (const std::string& program : programs)
        EXPECT_TRUE((fs::status(tree / program).permissions() & fs::perms::owner_exec) != fs::perms::none)
            << program << " is not executable";
}

TEST_F(ReleaseArchiveTest, TheUnpackedCaptureRendersTheBuildsFrameFromAnotherFolder)
{
    FrameFromElsewhere frames;
    // A fatal failure inside a helper only returns from that helper; the macro makes it end this
    // case too, before half-filled frames are compared.
    ASSERT_NO_FATAL_FAILURE(captureFrameFromElsewhere(tree / "demo-capture", scratch->path, frames));
    // Two empty frames would be equal, so equality alone would prove nothing.
    EXPECT_FALSE(frames.elsewhere.empty());
    // Compared inside EXPECT_TRUE so that a mismatch does not print the contents of both frames.
    EXPECT_TRUE(frames.elsewhere == frames.built) << "the released program draws another picture";
}

TEST_F(ReleaseArchiveTest, AFileMissingFromTheUnpackedTreeIsNamedWithBothPlaces)
{
    // Stands before the song is removed, since returning from here must leave the shared tree
    // whole.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    const fs::path song = tree / "res" / "korvane.sng";
    // All cases share one unpacked tree, so the song is kept in memory and put back after the run.
    const std::string bytes = readFile(song);
    fs::remove(song);
    const fs::path elsewhere = scratch->path / "elsewhere-missing";
    fs::create_directories(elsewhere);
    // ALSOFT_DRIVERS=null selects OpenAL Soft's silent output, so the run needs no sound device.
    const ProgramRun run = runInDirectory(elsewhere, "ALSOFT_DRIVERS=null '" + (tree / "demo").string() + "'");
    // The temporary stream is closed at the end of this statement, so the song is complete again
    // before anything is checked.
    std::ofstream(song, std::ios::binary) << bytes;
    EXPECT_EQ(run.exitStatus, 1);
    // Only two places are named, because the unpacked folder does not end in usr/games and so has
    // no installed data folder.
    EXPECT_TRUE(contains(run.err, "Morvanta cannot start: Missing data file res/korvane.sng: looked for " +
                                      (elsewhere / "res/korvane.sng").string() + " (from the working folder) and " +
                                      song.string() + " (beside the program)\n"))
        << run.err;
}

}  // namespace
