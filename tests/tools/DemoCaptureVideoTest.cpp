// demo-capture's video and soundtrack outputs: the file ffmpeg's own prober and decoder see, and
// what is left behind when encoding cannot be done.
#include "support/BuildPaths.h"
#include "support/ChildProcess.h"
#include "support/ProgramRun.h"
#include "support/TempDirectory.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Standard output of a shell command.
std::string commandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// ffprobe's "key=value" lines for one stream.
std::map<std::string, std::string> probeStream(const fs::path& video, const std::string& stream)
{
    const std::string lines = commandOutput(
        "ffprobe -v error -count_frames -select_streams " + stream +
        " -show_entries stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames,start_time,duration,"
        "sample_rate,channels,color_space -of default=noprint_wrappers=1 " + quoted(video));
    std::map<std::string, std::string> fields;
    std::istringstream text(lines);
    for (std::string line; std::getline(text, line);)
        if (const auto equals = line.find('='); equals != std::string::npos)
            fields[line.substr(0, equals)] = line.substr(equals + 1);
    return fields;
}

std::vector<double> videoFrameTimes(const fs::path& video)
{
    std::istringstream text(commandOutput("ffprobe -v error -select_streams v:0 -show_entries frame=pts_time "
                                          "-of csv=p=0 " + quoted(video)));
    std::vector<double> times;
    // A frame with side data gets an empty field after its time.
    for (std::string line; std::getline(text, line);)
        if (!line.empty())
            times.push_back(std::stod(line.substr(0, line.find(','))));
    return times;
}

// A picture as 8-bit RGB, decoded by ffmpeg (a PNG, or one frame of a video chosen by number).
std::string rgbPixels(const fs::path& source, int videoFrame = -1)
{
    const std::string select = videoFrame < 0 ? "" : " -vf 'select=eq(n\\," + std::to_string(videoFrame) + ")'";
    return commandOutput("ffmpeg -v error -i " + quoted(source) + select +
                         " -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
}

// Pixels whose colour in `picture` (RGBA, top row first) is not the one in `bgra` (the frame as
// the encoder receives it: BGRA, bottom row first). A pixel is compared as one 32-bit word, so
// that the sanitizer builds check four accesses fewer per pixel.
std::size_t pixelsUnlikeTheFlippedBgraFrame(const sf::Image& picture, const std::string& bgra)
{
    const sf::Vector2u size = picture.getSize();
    std::size_t unlike = 0;
    for (std::size_t row = 0; row < size.y; ++row) {
        const std::uint8_t* rgbaRow = picture.getPixelsPtr() + row * size.x * 4;
        const char* bgraRow = bgra.data() + (size.y - 1 - row) * size.x * 4;
        for (std::size_t x = 0; x < size.x; ++x) {
            std::uint32_t rgba;
            std::uint32_t stored;
            std::memcpy(&rgba, rgbaRow + 4 * x, 4);
            std::memcpy(&stored, bgraRow + 4 * x, 4);
            // Blue and red change places; the alpha byte is not compared.
            const std::uint32_t asRgba = ((stored >> 16) & 0xffu) | (stored & 0xff00u) | ((stored & 0xffu) << 16);
            unlike += (rgba & 0xffffffu) != asRgba ? 1 : 0;
        }
    }
    return unlike;
}

// The first audio stream of a file as 16-bit mono samples at 44100 Hz, decoded by ffmpeg.
std::vector<std::int16_t> decodedSound(const fs::path& file)
{
    const std::string bytes =
        commandOutput("ffmpeg -v error -i " + quoted(file) + " -map 0:a:0 -f s16le -ac 1 -ar 44100 -");
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The shift, within +-`reach` samples, at which `sound` is most like `reference` (their
// correlation over the reference's middle, away from the codec's edges, is highest): positive
// when `sound` holds what comes earlier in `reference`, sound[i + shift] matching reference[i].
int bestAlignment(const std::vector<std::int16_t>& sound, const std::vector<std::int16_t>& reference, std::size_t reach)
{
    const std::size_t begin = reach;
    const std::size_t end = reference.size() - reach;
    double best = -1e300;
    int bestShift = 0;
    for (int shift = -static_cast<int>(reach); shift <= static_cast<int>(reach); ++shift) {
        double sum = 0.0;
        for (std::size_t i = begin; i < end; ++i) {
            const std::size_t at = static_cast<std::size_t>(static_cast<long>(i) + shift);
            if (at < sound.size())
                sum += static_cast<double>(sound[at]) * reference[i];
        }
        if (sum > best) {
            best = sum;
            bestShift = shift;
        }
    }
    return bestShift;
}

double meanAbsoluteDifference(const std::string& a, const std::string& b)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]));
    return sum / static_cast<double>(a.size());
}

// Lines of the program's own messages; the window library may add its note about vertical sync.
int messageCount(const std::string& err)
{
    int count = 0;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        count += line.rfind("demo-capture: ", 0) == 0 ? 1 : 0;
    return count;
}

class DemoCaptureVideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        fs::create_directory(outputs());
    }

    fs::path outputs() const { return scratch / "out"; }

    // Starts demo-capture from the build root; `path`, when given, replaces PATH.
    std::unique_ptr<ChildProcess> startCapture(const std::vector<std::string>& arguments, const std::string& path = "")
    {
        std::vector<std::string> command = {captureProgram};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildProcess::Options options;
        options.workingDirectory = demoBinaryDir();
        options.setEnvironment = {{"ALSOFT_DRIVERS", "null"}};
        if (!path.empty())
            options.setEnvironment.emplace_back("PATH", path);
        options.stdoutFile = scratch / "stdout.txt";
        options.stderrFile = scratch / "stderr.txt";
        return std::make_unique<ChildProcess>(command, options);
    }

    // Waits for a started capture to end and collects its output; its exit status.
    int waitForCapture(ChildProcess& run, std::chrono::seconds limit = 300s)
    {
        EXPECT_TRUE(run.waitFor(limit)) << "demo-capture did not end";
        out = readFile(scratch / "stdout.txt");
        err = readFile(scratch / "stderr.txt");
        return run.exitStatus();
    }

    int runCapture(const std::vector<std::string>& arguments, const std::string& path = "")
    {
        return waitForCapture(*startCapture(arguments, path));
    }

    std::vector<std::string> filesLeft() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(outputs()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // A stand-in for ffmpeg: a shell script under the scratch folder, which becomes all of PATH.
    std::string fakeEncoder(const std::string& body)
    {
        const fs::path bin = scratch / "bin";
        fs::create_directory(bin);
        std::ofstream(bin / "ffmpeg") << "#!/bin/sh\n" << body << "\n";
        fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
        return bin.string();
    }

    TempDirectory scratchDirectory;  // removed with everything in it after the test
    const fs::path& scratch = scratchDirectory.path;
    std::string out;
    std::string err;
};

// Ten frames: the video stream holds exactly them at 50 per second from time 0, the sound
// lasts as long as they do, and ffmpeg decodes them as what the PNG capture saves.
TEST_F(DemoCaptureVideoTest, ShortCaptureIsAnH264AndAacFileOfExactlyItsFrames)
{
    const fs::path video = outputs() / "short.mp4";
    ASSERT_EQ(runCapture({"--out", video.string(), "--last-frame", "9"}), 0) << err;
    EXPECT_NE(err.find("frame 10 of 10"), std::string::npos) << err;
    ASSERT_TRUE(fs::exists(video));
    EXPECT_EQ(filesLeft(), std::vector<std::string>{"short.mp4"});

    auto picture = probeStream(video, "v:0");
    EXPECT_EQ(picture["codec_name"], "h264");
    EXPECT_EQ(picture["width"], "1280");
    EXPECT_EQ(picture["height"], "720");
    EXPECT_EQ(picture["pix_fmt"], "yuv420p");
    EXPECT_EQ(picture["color_space"], "bt709");
    EXPECT_EQ(picture["r_frame_rate"], "50/1");
    EXPECT_EQ(picture["nb_read_frames"], "10");
    const std::vector<double> times = videoFrameTimes(video);
    ASSERT_EQ(times.size(), 10u);
    for (std::size_t n = 0; n < times.size(); ++n)
        EXPECT_NEAR(times[n], n / 50.0, 1e-6) << "frame " << n;

    auto sound = probeStream(video, "a:0");
    EXPECT_EQ(sound["codec_name"], "aac");
    EXPECT_EQ(sound["sample_rate"], "44100");
    EXPECT_EQ(sound["channels"], "1");
    EXPECT_NEAR(std::stod(sound["start_time"]), 0.0, 1e-3);
    EXPECT_NEAR(std::stod(sound["duration"]), 0.2, 0.025) << "the sound is cut where the pictures end";

    ASSERT_EQ(runCapture({"--png", outputs().string(), "--frames", "0,9"}), 0) << err;
    for (int frame : {0, 9}) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%04d.png", frame);
        const std::string saved = rgbPixels(outputs() / name);
        const std::string decoded = rgbPixels(video, frame);
        ASSERT_EQ(saved.size(), 1280u * 720u * 3u) << name;
        ASSERT_EQ(decoded.size(), saved.size()) << "frame " << frame << " of the video";
        EXPECT_LT(meanAbsoluteDifference(saved, decoded), 2.0) << "frame " << frame;
    }
}

TEST_F(DemoCaptureVideoTest, WaveIsTheSongAsTulkRenderWritesIt)
{
    const fs::path wave = outputs() / "soundtrack.wav";
    ASSERT_EQ(runCapture({"--wav", wave.string()}), 0) << err;
    const fs::path reference = scratch / "reference.wav";
    ASSERT_EQ(std::system((std::string(demoBinaryDir()) + "/tulk-render " + demoBinaryDir() + "/res/korvane.sng " +
                           demoBinaryDir() + "/res/korvane.pat " + reference.string() + " >/dev/null")
                              .c_str()),
              0);
    const std::string written = readFile(wave);
    EXPECT_GT(written.size(), 4'000'000u);
    EXPECT_TRUE(written == readFile(reference)) << "the two WAV files differ";
}

// The sound of a clip (--from N --to M) is the song's from sample N * 882, the sound of its own
// first frame: exactly so in the WAV file, and in the video's AAC stream within a millisecond
// (the codec is lossy, so the stream is lined up with the song where the two are most alike).
TEST_F(DemoCaptureVideoTest, AClipsSoundIsTheSongFromItsFirstFrame)
{
    constexpr int first = 150;  // 3 s in: the song plays there, a different sound every frame
    constexpr int last = first + 24;
    constexpr std::size_t samplesPerFrame = 882;
    const fs::path whole = outputs() / "whole.wav";
    ASSERT_EQ(runCapture({"--wav", whole.string()}), 0) << err;
    const std::vector<std::int16_t> song = decodedSound(whole);
    ASSERT_GT(song.size(), (last + 1) * samplesPerFrame);
    const std::vector<std::int16_t> expected(song.begin() + first * samplesPerFrame,
                                             song.begin() + (last + 1) * samplesPerFrame);

    const fs::path wave = outputs() / "clip.wav";
    ASSERT_EQ(runCapture({"--wav", wave.string(), "--from", std::to_string(first), "--to", std::to_string(last)}), 0)
        << err;
    EXPECT_TRUE(decodedSound(wave) == expected) << "the clip's WAV is not the song from frame " << first;

    const fs::path video = outputs() / "clip.mp4";
    ASSERT_EQ(runCapture({"--out", video.string(), "--from", std::to_string(first), "--to", std::to_string(last)}), 0)
        << err;
    const std::vector<std::int16_t> sound = decodedSound(video);
    ASSERT_GE(sound.size(), expected.size() - samplesPerFrame) << "the clip's sound is shorter than its pictures";
    EXPECT_NEAR(bestAlignment(sound, expected, 2 * samplesPerFrame), 0, 44)
        << "the clip's sound starts this many samples before (after, when negative) sample " << first
        << " * 882 of the song";
}

// Every way the encoding can fail ends with one message, exit status 1 and nothing in the
// output folder: no video under its name, no temporary file either.
TEST_F(DemoCaptureVideoTest, EncodingFailuresLeaveNoFileBehind)
{
    struct Case {
        const char* name;
        std::string path;  // replaces PATH when not empty
        std::string output;
        const char* message;
    };
    const std::string video = (outputs() / "demo.mp4").string();
    const std::vector<Case> cases = {
        {"no ffmpeg", "/nonexistent", video, "ffmpeg was not found on PATH"},
        {"encoder refuses at once", fakeEncoder("echo \"Unknown encoder 'libx264'\" >&2; exit 1"), video,
         "Unknown encoder 'libx264'"},
        {"output folder missing", "", (outputs() / "missing" / "demo.mp4").string(), "cannot write"},
        {"output is a folder", "", outputs().string(), "it is a directory"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runCapture({"--out", c.output, "--last-frame", "4"}, c.path), 1) << c.name;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
        EXPECT_EQ(messageCount(err), 1) << c.name << ": " << err;
        EXPECT_EQ(filesLeft(), std::vector<std::string>{}) << c.name;
    }
}

// An encoder that takes some frames, writes part of a file and then fails.
TEST_F(DemoCaptureVideoTest, EncoderFailingHalfWayLeavesNoPartialFile)
{
    const std::string path = fakeEncoder("for last; do :; done\n"
                                         "echo partial > \"$last\"\n"
                                         "/usr/bin/head -c 10000000 >/dev/null\n"
                                         "echo 'Conversion failed!' >&2; exit 1");
    EXPECT_EQ(runCapture({"--out", (outputs() / "demo.mp4").string(), "--last-frame", "30"}, path), 1);
    EXPECT_NE(err.find("Conversion failed!"), std::string::npos) << err;
    EXPECT_EQ(filesLeft(), std::vector<std::string>{});
}

// An encoder far slower than the drawing (0.3 s a frame) that keeps each frame as it arrives:
// every one is the picture the PNG capture saves of that frame, with its rows bottom-up, byte
// for byte. The capture's read-back buffers and writer queue fill up behind such an encoder, so
// a buffer handed on before its frame is written, a frame dropped, doubled or out of order, or
// a wrong row order shows here as it cannot through a lossy codec.
TEST_F(DemoCaptureVideoTest, ASlowEncoderReceivesEveryFrameExactlyAsThePngCaptureSavesIt)
{
    constexpr int frames = 15;
    constexpr std::size_t frameBytes = 1280u * 720u * 4u;
    const fs::path kept = scratch / "kept";
    fs::create_directory(kept);
    const std::string path = fakeEncoder("for last; do :; done\n"
                                         "i=0\n"
                                         "while [ $i -lt " + std::to_string(frames) + " ]; do\n"
                                         "  /bin/sleep 0.3\n"
                                         "  /bin/dd bs=" + std::to_string(frameBytes) + " count=1 iflag=fullblock"
                                         " of='" + kept.string() + "'/frame-$i.bgra 2>/dev/null\n"
                                         "  i=$((i + 1))\n"
                                         "done\n"
                                         "/bin/cat > '" + kept.string() + "/rest'\n"
                                         "echo video > \"$last\"");
    ASSERT_EQ(runCapture({"--out", (outputs() / "slow.mp4").string(), "--last-frame", std::to_string(frames - 1)}, path), 0)
        << err;
    EXPECT_EQ(fs::file_size(kept / "rest"), 0u) << "more than " << frames << " frames reached the encoder";

    std::string list;
    for (int frame = 0; frame < frames; ++frame)
        list += (frame > 0 ? "," : "") + std::to_string(frame);
    ASSERT_EQ(runCapture({"--png", outputs().string(), "--frames", list}), 0) << err;
    for (int frame = 0; frame < frames; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%04d.png", frame);
        sf::Image saved;
        ASSERT_TRUE(saved.loadFromFile((outputs() / name).string())) << name;
        ASSERT_EQ(saved.getSize(), sf::Vector2u(1280, 720)) << name;
        const std::string raw = readFile(kept / ("frame-" + std::to_string(frame) + ".bgra"));
        ASSERT_EQ(raw.size(), frameBytes) << "frame " << frame;
        EXPECT_EQ(pixelsUnlikeTheFlippedBgraFrame(saved, raw), 0u)
            << "frame " << frame << " reached the encoder unlike its PNG";
    }
}

// Ctrl-C part way through: the capture stops within moments with one message and exit status 130,
// and leaves nothing behind, though its writer thread was handing frames to a running ffmpeg.
TEST_F(DemoCaptureVideoTest, InterruptionLeavesNoFileBehind)
{
    const auto run = startCapture({"--out", (outputs() / "demo.mp4").string()});
    // The progress line comes every 200 frames when standard error is not a terminal.
    const auto deadline = std::chrono::steady_clock::now() + 240s;
    while (readFile(scratch / "stderr.txt").find("frame 200 of 2401") == std::string::npos) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no progress: " << readFile(scratch / "stderr.txt");
        ASSERT_FALSE(run->waitFor(100ms)) << "demo-capture ended early: " << readFile(scratch / "stderr.txt");
    }
    run->sendSignal(SIGINT);
    EXPECT_EQ(waitForCapture(*run, 60s), 130) << run->endDescription() << "\n" << err;
    EXPECT_NE(err.find("demo-capture: interrupted; no video was written"), std::string::npos) << err;
    EXPECT_EQ(messageCount(err), 1) << err;
    EXPECT_EQ(filesLeft(), std::vector<std::string>{});
}

}  // namespace
