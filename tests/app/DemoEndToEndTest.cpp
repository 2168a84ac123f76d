// The real demo program from start to finish: its own X server, its sound recorded by OpenAL's
// wave backend, its output streams and exit status. Each case runs the show in real time
// (about 50 s and 30 s).
#include "support/ChildProcess.h"
#include "support/PrivateXServer.h"
#include "support/WindowCloseRequest.h"
#include "synth/Synthesizer.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int sampleRate = 44100;
const std::string windowTitle = "Morvanta 2015 - Team quillon";

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The standard error lines a correct run may print: the window library's note that this X
// server cannot switch vertical sync.
std::vector<std::string> unexpectedLines(const std::string& err)
{
    std::vector<std::string> unexpected;
    for (const std::string& line : linesOf(err))
        if (line != "Setting vertical sync not supported")
            unexpected.push_back(line);
    return unexpected;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A 16-bit mono PCM WAV file as the wave backend writes it. `complete` says whether the header's
// sizes were filled in when the file was closed and agree with the file's length.
struct WaveRecording {
    bool complete = false;
    std::string problem;
    std::vector<std::int16_t> samples;
};

std::uint32_t le32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint16_t le16(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

WaveRecording readWave(const fs::path& path)
{
    WaveRecording wave;
    const std::string bytes = readFile(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        wave.problem = "not a WAV file (" + std::to_string(bytes.size()) + " bytes)";
        return wave;
    }
    if (le32(bytes, 4) != bytes.size() - 8) {
        wave.problem = "RIFF size " + std::to_string(le32(bytes, 4)) + " for a file of " +
                       std::to_string(bytes.size()) + " bytes";
        return wave;
    }
    std::size_t at = 12;
    bool formatSeen = false;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = le32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            const int channels = le16(bytes, body + 2);
            const std::uint32_t rate = le32(bytes, body + 4);
            const int bits = le16(bytes, body + 14);
            if (channels != 1 || rate != sampleRate || bits != 16) {
                wave.problem = "format " + std::to_string(channels) + " channels, " + std::to_string(rate) +
                               " Hz, " + std::to_string(bits) + " bits";
                return wave;
            }
            formatSeen = true;
        } else if (id == "data") {
            if (!formatSeen || body + size != bytes.size()) {
                wave.problem = "data chunk of " + std::to_string(size) + " bytes at " + std::to_string(body) +
                               " in a file of " + std::to_string(bytes.size());
                return wave;
            }
            wave.samples.resize(size / 2);
            for (std::size_t i = 0; i < wave.samples.size(); ++i)
                wave.samples[i] = static_cast<std::int16_t>(le16(bytes, body + 2 * i));
            wave.complete = true;
            return wave;
        }
        at = body + size + (size & 1);
    }
    wave.problem = "no data chunk";
    return wave;
}

std::size_t firstSound(const std::vector<std::int16_t>& samples)
{
    const auto found = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
    return static_cast<std::size_t>(found - samples.begin());
}

// How many samples of `song` the recording holds unchanged after its leading silence, whether
// everything after the song's end is silence, and whether everything after the unchanged part
// is silence (a stream stopped early leaves the device writing silent periods until it closes).
struct Comparison {
    std::size_t leadingSilence = 0;
    std::size_t matching = 0;
    std::size_t compared = 0;
    bool silentAfterSong = true;
    bool silentAfterMatch = true;
};

Comparison compareWithSong(const std::vector<std::int16_t>& recorded, const std::vector<std::int16_t>& song)
{
    Comparison result;
    const std::size_t songStart = firstSound(song);
    const std::size_t recordStart = firstSound(recorded);
    if (recordStart == recorded.size() || recordStart < songStart)
        return result;
    result.leadingSilence = recordStart - songStart;
    const std::size_t available = recorded.size() - result.leadingSilence;
    result.compared = std::min(available, song.size());
    while (result.matching < result.compared &&
           recorded[result.leadingSilence + result.matching] == song[result.matching])
        ++result.matching;
    for (std::size_t i = result.leadingSilence + song.size(); i < recorded.size(); ++i)
        result.silentAfterSong = result.silentAfterSong && recorded[i] == 0;
    for (std::size_t i = result.leadingSilence + result.matching; i < recorded.size(); ++i)
        result.silentAfterMatch = result.silentAfterMatch && recorded[i] == 0;
    return result;
}

const std::vector<std::int16_t>& demoSoundtrack()
{
    static const std::vector<std::int16_t> song = [] {
        Synthesizer synthesizer;
        synthesizer.loadSong("res/korvane.sng", "res/korvane.pat");
        synthesizer.renderSongs();
        return synthesizer.renderedSongs.empty() ? std::vector<std::int16_t>{} : synthesizer.renderedSongs[0];
    }();
    return song;
}

class DemoEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/demo-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch = pattern;
        ASSERT_TRUE(xServer.running()) << xServer.failure;
        recording = scratch / "played.wav";
        // The wave backend records exactly what the stream plays: mono, 16 bits, undithered.
        std::ofstream(scratch / "openal.conf") << "[general]\ndrivers=wave\nfrequency=44100\nchannels=mono\n"
                                                  "sample-type=int16\ndither=false\noutput-limiter=false\n"
                                                  "period_size=1024\nperiods=3\n[wave]\nfile="
                                               << recording.string() << "\n";
    }

    void TearDown() override
    {
        if (!scratch.empty())
            fs::remove_all(scratch);
    }

    ChildProcess::Options demoOptions() const
    {
        ChildProcess::Options options;
        options.workingDirectory = demoBinaryDir();
        options.setEnvironment = {{"DISPLAY", xServer.display}, {"ALSOFT_CONF", (scratch / "openal.conf").string()}};
        // In the sanitizer build, leaks suppressed inside the system's libraries would be
        // listed on standard error at exit.
        const char* leakOptions = std::getenv("LSAN_OPTIONS");
        options.setEnvironment.emplace_back("LSAN_OPTIONS",
                                            std::string(leakOptions != nullptr ? leakOptions : "") + ":print_suppressions=0");
        // The test suite's null backend would override the configuration's choice.
        options.unsetEnvironment = {"ALSOFT_DRIVERS"};
        options.stdoutFile = scratch / "out.txt";
        options.stderrFile = scratch / "err.txt";
        return options;
    }

    std::vector<std::string> outputLines() const { return linesOf(readFile(scratch / "out.txt")); }
    std::string errorOutput() const { return readFile(scratch / "err.txt"); }

    // Waits until the demo has printed its soundtrack's size and length: rendering is done and
    // playback and the pictures start right after.
    bool waitForSoundtrackLines(std::chrono::seconds limit) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (outputLines().size() >= 2)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    void expectTheSongLines() const
    {
        const std::vector<std::int16_t>& song = demoSoundtrack();
        std::ostringstream length;
        length << static_cast<float>(song.size()) / static_cast<float>(sampleRate);
        const std::vector<std::string> expected = {"Song size: " + std::to_string(song.size()) + " samples",
                                                   "Song length: " + length.str() + " s"};
        EXPECT_EQ(outputLines(), expected);
    }

    fs::path scratch;
    PrivateXServer xServer;
    fs::path recording;
    const std::string demo = std::string(demoBinaryDir()) + "/demo";
};

TEST_F(DemoEndToEndTest, PlaysTheWholeShowWithItsSoundtrackAndExitsZero)
{
    const std::vector<std::int16_t>& song = demoSoundtrack();
    ASSERT_GT(song.size(), 45u * sampleRate);

    ChildProcess run({demo}, demoOptions());
    ASSERT_TRUE(run.started());
    // 48 s of pictures at 50 frames per second, plus start-up; a slow machine stretches them.
    ASSERT_TRUE(run.waitFor(240s)) << "the demo did not end";
    EXPECT_EQ(run.exitStatus(), 0) << run.endDescription() << "\n" << errorOutput();
    expectTheSongLines();
    EXPECT_EQ(joined(unexpectedLines(errorOutput())), "");

    const WaveRecording wave = readWave(recording);
    ASSERT_TRUE(wave.complete) << wave.problem;
    const Comparison heard = compareWithSong(wave.samples, song);
    // The silence before the stream's first buffer grows when the machine is busy (over a second
    // with the suite running in parallel); only a stream that never started would come near this.
    EXPECT_LT(heard.leadingSilence, 10u * sampleRate) << "the soundtrack started late";
    EXPECT_EQ(heard.matching, heard.compared) << "the recording departs from the soundtrack at sample "
                                              << heard.matching;
    EXPECT_GE(heard.matching, 45u * sampleRate) << "less than 45 s of the soundtrack was played";
    EXPECT_TRUE(heard.silentAfterSong);
    std::cout << "recorded " << wave.samples.size() << " samples: " << heard.leadingSilence
              << " of leading silence, then " << heard.matching << " soundtrack samples\n";
}

TEST_F(DemoEndToEndTest, CloseRequestInTheLifeSceneEndsWithAFullTeardown)
{
    const std::vector<std::int16_t>& song = demoSoundtrack();

    ChildProcess run({demo}, demoOptions());
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(waitForSoundtrackLines(120s)) << "the demo did not start: " << errorOutput();
    // The Life scene runs from 16 s to 32 s of pictures.
    std::this_thread::sleep_for(24s);
    ASSERT_FALSE(run.waitFor(0ms)) << "the demo ended by itself: " << run.endDescription();
    const std::string problem = requestWindowClose(xServer.display, windowTitle);
    ASSERT_EQ(problem, "");
    const auto closed = std::chrono::steady_clock::now();

    ASSERT_TRUE(run.waitFor(10s)) << "the demo is still running 10 s after the close request";
    const auto teardown = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closed);
    EXPECT_LT(teardown, 3s);
    std::cout << "ended " << teardown.count() << " ms after the close request\n";
    EXPECT_EQ(run.exitStatus(), 0) << run.endDescription() << "\n" << errorOutput();
    expectTheSongLines();
    EXPECT_EQ(joined(unexpectedLines(errorOutput())), "");

    // The stream was stopped and the device closed: the recording is a finished file holding
    // the soundtrack up to the moment of closing, then only the silence the device wrote until
    // it was closed.
    const WaveRecording wave = readWave(recording);
    ASSERT_TRUE(wave.complete) << wave.problem;
    const Comparison heard = compareWithSong(wave.samples, song);
    EXPECT_TRUE(heard.silentAfterMatch) << "the recording departs from the soundtrack at sample "
                                        << heard.matching << " with sound that is not in it";
    EXPECT_GT(heard.matching, 20u * sampleRate);
    EXPECT_LT(heard.matching, 35u * sampleRate) << "the sound went on after the close request";
    std::cout << "recorded " << heard.matching << " soundtrack samples before the close\n";
}

// Started from a folder that holds none of its files, the demo finds its shaders and songs beside
// its executable and runs as from the build folder.
TEST_F(DemoEndToEndTest, StartedFromAnUnrelatedFolderItUsesTheFilesBesideItself)
{
    ChildProcess::Options options = demoOptions();
    options.workingDirectory = scratch;
    ChildProcess run({demo}, options);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(waitForSoundtrackLines(120s)) << "the demo did not start: " << errorOutput();
    std::this_thread::sleep_for(2s);
    ASSERT_FALSE(run.waitFor(0ms)) << "the demo ended early: " << run.endDescription() << "\n" << errorOutput();
    ASSERT_EQ(requestWindowClose(xServer.display, windowTitle), "");
    ASSERT_TRUE(run.waitFor(10s)) << "the demo is still running 10 s after the close request";
    EXPECT_EQ(run.exitStatus(), 0) << run.endDescription() << "\n" << errorOutput();
    expectTheSongLines();
    EXPECT_EQ(joined(unexpectedLines(errorOutput())), "");
}

}  // namespace
