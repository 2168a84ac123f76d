// demo-capture.exe and tulk-render.exe under Wine against the Linux build's programs, from the
// same sources: the synthesizer's samples are the same bit for bit, and so are the frames drawn
// by the same rasterizer (llvmpipe, reached through Wine's opengl32).
#include "WindowsBuild.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

const std::string frameList = "0,400,780,801,1200,2000,2400";
// The same numbers as frameList, which goes to both programs as their --frames argument. The two
// must be changed together: a frame listed only here has no picture to load, and one listed only
// there is drawn but never compared.
const int frames[] = {0, 400, 780, 801, 1200, 2000, 2400};

// Builds the file name that demo-capture gives a frame, padded with zeros to at least four digits:
// 400 becomes frame-0400.png. The pattern has to match the one in tools/demo-capture.cpp, or the
// pictures are not found.
std::string framePicture(int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", frame);
    return name;
}

struct PictureDifference {
    long pixels = 0;  // pixels with any channel different
    int largest = 0;  // the largest difference of one channel
};

// Compares channel by channel, alpha included, over the size of `a`. Both pictures must have the
// same size, since `b` is read at the same offsets without a check; the caller asserts it first.
PictureDifference difference(const sf::Image& a, const sf::Image& b)
{
    PictureDifference result;
    const sf::Uint8* p = a.getPixelsPtr();
    const sf::Uint8* q = b.getPixelsPtr();
    const std::size_t count = std::size_t(a.getSize().x) * a.getSize().y;
    for (std::size_t i = 0; i < count; ++i) {
        int largest = 0;
        for (int c = 0; c < 4; ++c)
            largest = std::max(largest, std::abs(int(p[4 * i + c]) - int(q[4 * i + c])));
        // The comparison adds 1 or 0, so a pixel counts once however many channels differ. With
        // (10, 20, 30, 255) against (10, 23, 29, 255) the channel differences are 0, 3, 1 and 0:
        // pixels grows by one and largest becomes at least 3.
        result.pixels += largest > 0;
        result.largest = std::max(result.largest, largest);
    }
    return result;
}

}  // namespace

TEST(WindowsTools, CaptureFramesEqualTheLinuxCapture)
{
    TempDirectory scratch;
    const ProgramRun linux = runInDirectory(demoBinaryDir(), captureProgram + " --png '" +
                                                                 (scratch.path / "linux").string() + "' --frames " + frameList);
    ASSERT_EQ(linux.exitStatus, 0) << linux.err;
    // The tool is taken from the build folder, not from the unpacked zip, which does not hold it.
    // windowsPath turns the scratch folder into a Z: path, so the pictures land beside the Linux
    // ones.
    const ProgramRun windows = runUnderWine(windowsBuildFolder(), windowsBuildFolder() / "demo-capture.exe",
                                            "--png '" + windowsPath(scratch.path / "windows") + "' --frames " + frameList);
    ASSERT_EQ(windows.exitStatus, 0) << windows.err;
    for (int frame : frames) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        sf::Image linuxFrame, windowsFrame;
        ASSERT_TRUE(linuxFrame.loadFromFile((scratch.path / "linux" / framePicture(frame)).string()));
        ASSERT_TRUE(windowsFrame.loadFromFile((scratch.path / "windows" / framePicture(frame)).string()));
        ASSERT_EQ(linuxFrame.getSize(), windowsFrame.getSize());
        const PictureDifference diff = difference(linuxFrame, windowsFrame);
        // Printed for matching frames too; when they differ, the count and the largest step tell
        // slight rounding from a wrong picture.
        std::cout << "frame " << frame << ": " << diff.pixels << " pixels differ, by at most " << diff.largest
                  << std::endl;
        EXPECT_EQ(diff.pixels, 0);
    }
}

TEST(WindowsTools, TulkRenderWritesTheLinuxRenderBitForBit)
{
    TempDirectory scratch;
    const std::string sng = std::string(demoSourceDir()) + "/res/korvane.sng";
    const std::string pat = std::string(demoSourceDir()) + "/res/korvane.pat";
    const ProgramRun linux = runInDirectory(scratch.path, std::string(demoBinaryDir()) + "/tulk-render '" + sng +
                                                              "' '" + pat + "' linux.wav");
    ASSERT_EQ(linux.exitStatus, 0) << linux.err;
    // Both programs run in the scratch folder, so the bare output name needs no Windows form,
    // while the two input paths do.
    const ProgramRun windows = runUnderWine(scratch.path, windowsBuildFolder() / "tulk-render.exe",
                                            "'" + windowsPath(sng) + "' '" + windowsPath(pat) + "' windows.wav");
    ASSERT_EQ(windows.exitStatus, 0) << windows.err;
    const std::string linuxWave = readFile(scratch.path / "linux.wav");
    const std::string windowsWave = readFile(scratch.path / "windows.wav");
    // Has to stop the test on unequal sizes, because the loop below indexes both files by the
    // length of the first.
    ASSERT_EQ(linuxWave.size(), windowsWave.size());
    // Counts over the whole files, headers included. A plain comparison of the two strings would
    // put their binary contents into the failure message.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < linuxWave.size(); ++i)
        differing += linuxWave[i] != windowsWave[i];
    EXPECT_EQ(differing, 0u) << "bytes of " << linuxWave.size() << " differ";
}
