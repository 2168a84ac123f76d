// The Debian package as Debian's own tools judge it (lintian, desktop-file-validate) and as a user
// gets it: unpacked with dpkg -x into a scratch root, whose programs find their data in the
// package's data folder there.
#include "release/ReleasePackage.h"
#include "support/BuildPaths.h"
#include "support/CaptureFromElsewhere.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Debian joins name, version and architecture with underscores: version 1.0.0 gives
// morvanta-2015_1.0.0_amd64.deb.
const std::string packageFile = std::string("morvanta-2015_") + DEMO_VERSION + "_amd64.deb";
// Must stay relative. With a leading slash, `root / dataFolder` would drop the scratch root and
// point into the real system, and the expected paths would no longer match those from filesUnder.
const fs::path dataFolder = "usr/share/games/morvanta-2015";

// The package is made and unpacked once for all cases.
class ReleaseDebianPackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        scratch = std::make_unique<TempDirectory>();
        const ReleasePackage made = releasePackage(scratch->path / "package", "DEB");
        const ProgramRun& packed = made.packing;
        packing = packed.out + packed.err;
        package = made.folder / packageFile;
        root = scratch->path / "root";
        // dpkg -x only extracts the files: it needs no root rights, installs nothing and runs no
        // maintainer scripts. It creates the folder `root` itself, but not that folder's parents.
        if (packed.exitStatus == 0 && fs::exists(package))
            runInDirectory(scratch->path, "dpkg -x '" + package.string() + "' '" + root.string() + "'");
    }

    static void TearDownTestSuite() { scratch.reset(); }

    // Stops each case before its body when there is no package to judge, with the packing output
    // as the reason.
    void SetUp() override { ASSERT_TRUE(fs::exists(package)) << "cpack made no " << package << ":\n" << packing; }

    // Appends the quoted package path as the last argument, so the command must be one that takes
    // its file there: "dpkg-deb -f" becomes dpkg-deb -f '<package>'.
    static ProgramRun packageTool(const std::string& command)
    {
        return runInDirectory(scratch->path, command + " '" + package.string() + "'");
    }

    static std::unique_ptr<TempDirectory> scratch;
    static std::string packing;
    static fs::path package;
    static fs::path root;
};

std::unique_ptr<TempDirectory> ReleaseDebianPackageTest::scratch;
std::string ReleaseDebianPackageTest::packing;
fs::path ReleaseDebianPackageTest::package;
fs::path ReleaseDebianPackageTest::root;

// The value of `key=` in a desktop entry, empty when it has none.
std::string desktopValue(const std::string& entry, const std::string& key)
{
    // The search goes line by line, ignores group headers and takes the first match. The key must
    // start the line and be followed directly by "=", so "Name" matches neither "GenericName=" nor
    // a translated "Name[de]=".
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    // A missing key and an empty value look the same to the caller. Both fail the checks below,
    // since an empty path is not absolute and an empty icon name is refused.
    return "";
}

TEST_F(ReleaseDebianPackageTest, LintianFindsNoErrorsAndNoWarnings)
{
    // With --fail-on, warnings as well as errors make the exit status non-zero; a display limit of
    // 0 lifts the cap on repeated tags, so all of them are printed.
    const ProgramRun lintian = packageTool("lintian --fail-on error,warning --tag-display-limit 0");
    EXPECT_EQ(lintian.exitStatus, 0) << lintian.out << lintian.err;
    std::istringstream lines(lintian.out);
    // The exit status only says that something was found. This pass turns each error or warning
    // line into a failure of its own that quotes the tag.
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) << line;
}

TEST_F(ReleaseDebianPackageTest, DeclaresItsLibrariesItsMaintainerAndWhatItIs)
{
    // Without field names after the file, dpkg-deb -f prints all control fields, which the checks
    // below search as one text.
    const ProgramRun fields = packageTool("dpkg-deb -f");
    ASSERT_EQ(fields.exitStatus, 0) << fields.err;
    // Only the package names are looked for, so a version bound such as "libopenal1 (>= ...)" does
    // not matter.
    for (const char* library : {"libsfml-window2.5", "libsfml-audio2.5", "libsfml-system2.5", "libglew2.2", "libopenal1"})
        EXPECT_TRUE(contains(fields.out, library)) << library << " is not declared:\n" << fields.out;
    // Several entries are just the beginning of a value. The last one starts with a line break and
    // a space because the long description follows the Description line as indented continuation
    // lines.
    for (const char* field : {"Suggests: ffmpeg", "Recommends: libgl1-mesa-dri", "Section: games",
                              "Maintainer: Team quillon <maintainers@", "Description: self-running real-time",
                              "\n Morvanta 2015 by Team quillon plays"})
        EXPECT_TRUE(contains(fields.out, field)) << field << " is missing:\n" << fields.out;
}

TEST_F(ReleaseDebianPackageTest, LaysOutProgramsDataAndDocumentationTheDebianWay)
{
    // Paths are written without a leading slash, as filesUnder returns them relative to the
    // scratch root. Manual pages and changelog are expected compressed, hence their .gz endings.
    std::set<std::string> expected = {
        "usr/games/morvanta-2015",
        "usr/games/morvanta-2015-capture",
        "usr/share/man/man6/morvanta-2015.6.gz",
        "usr/share/man/man6/morvanta-2015-capture.6.gz",
        "usr/share/applications/morvanta-2015.desktop",
        "usr/share/doc/morvanta-2015/copyright",
        "usr/share/doc/morvanta-2015/changelog.gz",
        "usr/share/doc/morvanta-2015/README.md",
        (dataFolder / "res/korvane.sng").string(),
        (dataFolder / "res/korvane.pat").string(),
    };
    // Size 48 gives usr/share/icons/hicolor/48x48/apps/morvanta-2015.png, the one the menu entry
    // case looks up through its Icon value.
    for (int size : {32, 48, 64, 128, 256})
        expected.insert("usr/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                        "/apps/morvanta-2015.png");
    // The shaders keep their src/ folder below the data folder, because the programs ask for them
    // by names such as src/VS_Metaballs.glsl.
    for (const auto& entry : fs::directory_iterator(fs::path(demoSourceDir()) / "src"))
        if (entry.path().extension() == ".glsl")
            expected.insert((dataFolder / "src" / entry.path().filename()).string());

    // The web page lies with the data when the build makes it (Emscripten installed) and made it.
    if (DEMO_RELEASE_WITH_WEB_PAGE && fs::exists(fs::path(demoBinaryDir()) / "web/morvanta-2015.html"))
        expected.insert((dataFolder / "morvanta-2015.html").string());

    // Fatal, because walking a missing folder throws and would hide the plain reason.
    ASSERT_TRUE(fs::is_directory(root)) << "dpkg -x unpacked nothing";
    const std::set<std::string> unpacked = filesUnder(root);
    for (const std::string& file : expected)
        EXPECT_TRUE(unpacked.count(file)) << file << " is missing from the package";
    for (const std::string& file : unpacked)
        EXPECT_TRUE(expected.count(file)) << "unexpected file " << file;
    // Goes by the programs actually unpacked, not by the list above, so a program added to
    // usr/games also needs a page: morvanta-2015-capture is matched with
    // morvanta-2015-capture.6.gz.
    for (const auto& program : fs::directory_iterator(root / "usr/games"))
        EXPECT_TRUE(fs::exists(root / "usr/share/man/man6" / (program.path().filename().string() + ".6.gz")))
            << program.path().filename() << " has no manual page";
}

TEST_F(ReleaseDebianPackageTest, TheMenuEntryIsValidAndStartsAnInstalledProgramWithTheIcon)
{
    const fs::path entryFile = root / "usr/share/applications/morvanta-2015.desktop";
    const ProgramRun validated = runInDirectory(root, "desktop-file-validate '" + entryFile.string() + "'");
    EXPECT_EQ(validated.exitStatus, 0);
    // The validator can print hints or warnings and still exit with 0, so silence is required as
    // well.
    EXPECT_EQ(validated.out + validated.err, "");

    const std::string entry = readFile(entryFile);
    EXPECT_EQ(desktopValue(entry, "Name"), "Morvanta 2015");
    // By its full path: /usr/games is on the PATH of users' sessions but not on root's.
    const fs::path command = desktopValue(entry, "Exec");
    // The entry holds the path on an installed system. relative_path() strips its leading slash so
    // that /usr/games/NAME is looked up below the scratch root; joining the absolute path would
    // test the host's own file. Arguments after the program would fail too, as they would count as
    // part of the file name.
    EXPECT_TRUE(command.is_absolute() && command.parent_path() == "/usr/games" &&
                fs::exists(root / command.relative_path()))
        << "Exec=" << command.string();
    const std::string icon = desktopValue(entry, "Icon");
    // Icon holds a bare theme name, to which the .png ending is added here. The empty case is
    // checked first, since it would otherwise search for a file called ".png".
    EXPECT_TRUE(!icon.empty() && fs::exists(root / "usr/share/icons/hicolor/48x48/apps" / (icon + ".png")))
        << "Icon=" << icon;
}

TEST_F(ReleaseDebianPackageTest, TheUnpackedCaptureRendersTheBuildsFrameFromAnotherFolder)
{
    FrameFromElsewhere frames;
    // The program runs from usr/games inside the scratch root while its shaders lie under
    // usr/share/games, so a matching frame also shows that the data folder is found from the
    // program's own place.
    ASSERT_NO_FATAL_FAILURE(
        captureFrameFromElsewhere(root / "usr/games/morvanta-2015-capture", scratch->path, frames));
    EXPECT_FALSE(frames.elsewhere.empty());
    EXPECT_TRUE(frames.elsewhere == frames.built) << "the installed program draws another picture";
}

TEST_F(ReleaseDebianPackageTest, AFileMissingFromTheUnpackedPackageIsNamedWithEveryPlaceSearched)
{
    // Checked before the song is taken away, so that leaving early does not spoil the package tree
    // for other cases.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    const fs::path song = root / dataFolder / "res/korvane.sng";
    const std::string bytes = readFile(song);
    fs::remove(song);
    const fs::path elsewhere = scratch->path / "elsewhere-missing";
    fs::create_directories(elsewhere);
    const fs::path programs = root / "usr/games";
    // The working folder is new and holds no res/, so it cannot supply the song by accident.
    const ProgramRun run =
        runInDirectory(elsewhere, "ALSOFT_DRIVERS=null '" + (programs / "morvanta-2015").string() + "'");
    // Restored straight after the run, ahead of the checks, because the cases share this tree.
    std::ofstream(song, std::ios::binary) << bytes;
    EXPECT_EQ(run.exitStatus, 1);
    // The third place follows from the second: a program in ROOT/usr/games searches
    // ROOT/usr/share/games/morvanta-2015, which is where the song was removed. The order of the
    // places is the order of the search.
    EXPECT_TRUE(contains(run.err, "Morvanta cannot start: Missing data file res/korvane.sng: looked for " +
                                      (elsewhere / "res/korvane.sng").string() + " (from the working folder), " +
                                      (programs / "res/korvane.sng").string() + " (beside the program) and " +
                                      song.string() + " (in the installed data folder)\n"))
        << run.err;
}

}  // namespace
