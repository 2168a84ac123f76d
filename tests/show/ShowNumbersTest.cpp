// The show's numbers live in show/ShowNumbers.h for the programs and in tools/show_numbers.py for
// the Python scripts (the score that writes the Life shader's sync table, the measuring aids).
// These tests keep the two, and the shaders that spell the frame size out, from drifting apart.
#include "show/ShowNumbers.h"
#include "show/Timeline.h"
#include "support/ProgramRun.h"
#include "synth/Synthesizer.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path sourceDir = demoSourceDir();

// NAME -> the rest of its line, as `python3 tools/show_numbers.py` prints them.
std::map<std::string, std::string> pythonNumbers()
{
    const ProgramRun run = runInDirectory(sourceDir, "python3 tools/show_numbers.py");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::map<std::string, std::string> numbers;
    std::istringstream lines(run.out);
    std::string name;
    std::string value;
    while (lines >> name && std::getline(lines >> std::ws, value))
        numbers[name] = value;
    return numbers;
}

std::string text(double value)
{
    std::ostringstream out;
    out.precision(17);
    out << value;
    return out.str();
}

TEST(ShowNumbersTest, ThePythonModuleHoldsTheHeadersNumbers)
{
    if (std::system("python3 --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    const std::map<std::string, std::string> header = {
        {"FRAME_WIDTH", std::to_string(frameWidth)},
        {"FRAME_HEIGHT", std::to_string(frameHeight)},
        {"FRAMES_PER_SECOND", std::to_string(framesPerSecond)},
        {"SAMPLE_RATE", std::to_string(samplesPerSecond)},
        {"SAMPLES_PER_FRAME", std::to_string(samplesPerFrame)},
        {"SONG_TEMPO", std::to_string(songTempo)},
        {"TICKS_PER_ROW", std::to_string(ticksPerRow)},
        {"SAMPLES_PER_TICK", std::to_string(samplesPerTick)},
        {"CLOCK_STEP", text(clockStep)},
        {"SCENE_LENGTH", text(sceneLength)},
        {"SCENE_FRAMES", "0 " + std::to_string(lifeFirstFrame - 1) + " " + std::to_string(lifeFirstFrame) + " " +
                             std::to_string(torusFirstFrame - 1) + " " + std::to_string(torusFirstFrame) + " " +
                             std::to_string(lastFrame)},
        {"DISPLAYED_FRAMES", std::to_string(displayedFrames)},
    };
    std::map<std::string, std::string> python = pythonNumbers();
    // Floats are compared as the numbers they denote, not as their spelling.
    for (const char* name : {"CLOCK_STEP", "SCENE_LENGTH"})
        if (python.count(name) != 0)
            python[name] = text(std::strtod(python[name].c_str(), nullptr));
    EXPECT_EQ(python, header);
}

TEST(ShowNumbersTest, TheNumbersAgreeWithEachOtherAndWithTheSynthesizer)
{
    EXPECT_EQ(samplesPerFrame, 882);
    EXPECT_EQ(samplesPerTick, 2756);
    EXPECT_EQ(lifeFirstFrame, 801);
    EXPECT_EQ(torusFirstFrame, 1601);
    EXPECT_EQ(lastFrame, 2400);
    // The scene clock reaches each scene's first frame, and the end, as the frames say.
    double clock = 0.0;
    for (int frame = 0; frame <= displayedFrames; ++frame, clock += clockStep) {
        const Scene expected = frame < lifeFirstFrame    ? Scene::Metaballs
                               : frame < torusFirstFrame ? Scene::Life
                               : frame <= lastFrame      ? Scene::Torus
                                                         : Scene::End;
        ASSERT_EQ(sceneAt(clock), expected) << "frame " << frame;
    }
    // The synthesizer cuts the song's ticks at the show's sample rate and tempo.
    Synthesizer synthesizer;
    synthesizer.tempos.push_back(songTempo);
    EXPECT_EQ(synthesizer.sampleRate, samplesPerSecond);
    EXPECT_EQ(synthesizer.samplesPerTick(0), static_cast<std::size_t>(samplesPerTick));
    EXPECT_EQ(Synthesizer::ticksPerRow, ticksPerRow);
}

// GLSL cannot include the header: the shaders that need the frame size spell it out.
TEST(ShowNumbersTest, TheShadersSpellTheFrameSizeAsTheHeaderDoes)
{
    const std::string size = "vec2(" + std::to_string(frameWidth) + ".0, " + std::to_string(frameHeight) + ".0)";
    const std::string height = std::to_string(frameHeight) + ".0 / GRID";
    const struct {
        const char* file;
        std::string spelled;
    } cases[] = {
        {"src/VS_Pixelizer.glsl", "const vec2 windowSize = " + size},
        {"src/FS_Pixelizer.glsl", "const vec2 windowSize = " + size},
        {"src/FS_LifeShade.glsl", height},
    };
    for (const auto& c : cases)
        EXPECT_NE(readFile(sourceDir / c.file).find(c.spelled), std::string::npos) << c.file << ": " << c.spelled;
}

}  // namespace
