/*
 * Runs demo-capture as a child process and checks what its user would meet: the exit status, the
 * messages and the PNG files left on disk. Most command lines go through runCapture, which starts
 * the program in the build folder; tests about finding data files use a scratch folder instead, so
 * that they decide which files lie there. Tests that need files make their own TempDirectory and
 * so share no state.
 */
#include "support/BuildPaths.h"
#include "support/CaptureFromElsewhere.h"
#include "support/ProgramRun.h"
#include "support/TempDirectory.h"
#include "show/ShowFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

ProgramRun runCapture(const std::string& arguments)
{
    // The string is read by a shell: the leading assignment sets the variable for this one run,
    // and paths inside the arguments need their own quotes.
    return runInDirectory(demoBinaryDir(), "ALSOFT_DRIVERS=null " + captureProgram + " " + arguments);
}

// Width and height from a PNG file's header chunk.
bool pngSize(const fs::path& path, std::uint32_t& width, std::uint32_t& height)
{
    const std::string bytes = readFile(path);
    // 24 bytes cover the 8-byte signature, the chunk's length and type, and the two sizes.
    // Checking this first keeps every index used below in range.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    // PNG stores numbers with the highest byte first: 00 00 05 00 becomes 5 * 256 = 1280. Without
    // the cast, a byte above 0x7f could be sign-extended and spoil the higher bits.
    auto bigEndian = [&](size_t at) {
        std::uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    width = bigEndian(16);
    height = bigEndian(20);
    return true;
}

TEST(DemoCaptureTest, BadCommandLinesAreExplainedWithTheUsage)
{
    const struct {
        const char* arguments;
        const char* messagePart;
    } cases[] = {
        {"", "nothing to do"},
        {"--png /tmp/x --frames 1-", "bad frame list item \"1-\""},
        {"--png /tmp/x --frames 2401", "frame 2401 is out of range: the show has frames 0 to 2400"},
        {"--png /tmp/x --frames 0 --speed 2", "unknown argument \"--speed\""},
    };
    for (const auto& c : cases) {
        // Errors belong on standard error with status 1, unlike the requested help below, which
        // goes to standard output with status 0.
        const ProgramRun run = runCapture(c.arguments);
        EXPECT_EQ(run.exitStatus, 1) << c.arguments;
        EXPECT_TRUE(contains(run.err, std::string("demo-capture: ") + c.messagePart)) << c.arguments << ": " << run.err;
        EXPECT_TRUE(contains(run.err, "Usage: demo-capture")) << c.arguments;
    }
}

TEST(DemoCaptureTest, HelpPrintsTheUsage)
{
    const ProgramRun run = runCapture("--help");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(contains(run.out, "Usage: demo-capture"));
}

TEST(DemoCaptureTest, UnwritableDirectoryIsReportedBeforeRendering)
{
    TempDirectory scratch;
    // A regular file stands where a parent folder is needed, so creating the directory fails even
    // for root, which a read-only folder would not ensure. The temporary stream closes the file at
    // the end of the statement.
    std::ofstream(scratch.path / "plain-file") << "x";
    const std::string directory = (scratch.path / "plain-file" / "frames").string();
    const ProgramRun run = runCapture("--png '" + directory + "' --frames 0");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.err, "demo-capture: cannot create the directory \"" + directory + "\"")) << run.err;
}

TEST(DemoCaptureTest, SavesExactlyTheListedFramesAsFullSizePictures)
{
    // Drawing needs a display, so a missing one stops the test here with a hint rather than as a
    // confusing failure of the program.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    TempDirectory scratch;
    const fs::path directory = scratch.path / "new" / "frames";
    // The list is out of order and mixes single frames with a range: 4,0,2-3 means frames 0, 2, 3
    // and 4. Neither "new" nor "new/frames" exists yet, so the program has to create both.
    const ProgramRun run = runCapture("--png '" + directory.string() + "' --frames 4,0,2-3");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(contains(run.out, "Saved 4 frames")) << run.out;

    int files = 0;
    for (const auto& entry : fs::directory_iterator(directory)) {
        (void)entry;
        ++files;
    }
    // Together with the four names checked below, this count shows that nothing else was saved,
    // frame 1 for instance.
    EXPECT_EQ(files, 4);
    for (const char* name : {"frame-0000.png", "frame-0002.png", "frame-0003.png", "frame-0004.png"}) {
        std::uint32_t width = 0, height = 0;
        ASSERT_TRUE(pngSize(directory / name, width, height)) << name;
        EXPECT_EQ(width, 1280u) << name;
        EXPECT_EQ(height, 720u) << name;
    }
}

// From a folder that holds none of its files, demo-capture renders the same frames with the
// shaders beside it; with a file missing everywhere it names the file and both places.
TEST(DemoCaptureTest, FindsItsFilesBesideItselfFromAnUnrelatedFolder)
{
    TempDirectory scratch;
    FrameFromElsewhere frames;
    // A fatal assertion inside the helper returns only from the helper; this wrapper ends the test
    // too, before half-filled frames are compared.
    ASSERT_NO_FATAL_FAILURE(captureFrameFromElsewhere(captureProgram, scratch.path, frames));
    // Two empty results would compare equal, so the comparison alone would prove nothing.
    EXPECT_FALSE(frames.elsewhere.empty());
    EXPECT_TRUE(frames.elsewhere == frames.built);
}

TEST(DemoCaptureTest, AMissingSongFileIsNamedWithBothPlaces)
{
    TempDirectory scratch;
    // With the program copied into its own working folder, both search places are the same, and
    // the message lists that folder just once.
    fs::copy_file(captureProgram, scratch.path / "demo-capture");
    const ProgramRun run = runInDirectory(scratch.path, "ALSOFT_DRIVERS=null ./demo-capture --wav song.wav");
    EXPECT_EQ(run.exitStatus, 1);
    const std::string song = (scratch.path / "res" / "korvane.sng").string();
    EXPECT_EQ(run.err, "demo-capture: Missing data file res/korvane.sng: looked for " + song +
                           " (the working folder, which is also the program's folder)\n");
    EXPECT_FALSE(fs::exists(scratch.path / "song.wav"));
}

// Each of the show's shader files, vertex and fragment alike, broken in turn in a copy of the
// data files: start-up stops with a message that names that file and no other.
TEST(DemoCaptureTest, AShaderFileThatDoesNotCompileIsTheOneNamed)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    TempDirectory scratch;
    std::vector<std::string> shaderFiles;
    for (const ShaderPair& pair : showShaderPairs)
        shaderFiles.insert(shaderFiles.end(), {pair.vertexFile, pair.fragmentFile});
    // copy_file does not create parent folders, so those of the data files must exist first.
    fs::create_directories(scratch.path / "src");
    fs::create_directories(scratch.path / "res");
    for (const std::string& file : shaderFiles)
        fs::copy_file(fs::path(demoBinaryDir()) / file, scratch.path / file);
    for (const char* file : {showSongFile, showPatternFile})
        fs::copy_file(fs::path(demoBinaryDir()) / file, scratch.path / file);

    for (const std::string& broken : shaderFiles) {
        const fs::path path = scratch.path / broken;
        const std::string good = readFile(path);
        std::ofstream(path, std::ios::binary) << "#version 330 core\nvoid main() { broken }\n";
        // The program itself is not copied, so the broken shader is met only because the working
        // folder's copy is the one used.
        const ProgramRun run = runInDirectory(
            scratch.path, "ALSOFT_DRIVERS=null " + captureProgram + " --png frames --frames 0");
        // Restored before any check, so that the next round again has exactly one broken file.
        std::ofstream(path, std::ios::binary) << good;

        EXPECT_EQ(run.exitStatus, 1) << broken;
        EXPECT_TRUE(contains(run.err, "demo-capture: Shader compilation failed: " + broken)) << broken << ": " << run.err;
        // contains is a plain substring search, so this loop relies on no shader's path being part
        // of another's.
        for (const std::string& other : shaderFiles)
            EXPECT_TRUE(other == broken || !contains(run.err, other)) << broken << " reported as " << other << ": " << run.err;
        EXPECT_FALSE(fs::exists(scratch.path / "frames" / "frame-0000.png")) << broken;
    }
}

}  // namespace

