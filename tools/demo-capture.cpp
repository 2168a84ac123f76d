// demo-capture: renders the show offline with the demo's own frame function and saves frames
// as pictures. See captureUsage() for the command line.
#include "capture/CaptureOptions.h"
#include "capture/ShowCapture.h"
#include "capture/VideoCapture.h"
#include "capture/platform/FileAccess.h"
#include "synth/WaveOutput.h"
#include "show/StartupError.h"

#include <SFML/Graphics/Image.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A failure after the arguments were accepted; the message is meant for the user.
class CaptureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes sure the pictures can be written before any frame is rendered.
void prepareDirectory(const std::string& directory)
{
    std::error_code error;
    fs::create_directories(directory, error);
    if (error || !fs::is_directory(directory))
        throw CaptureError("cannot create the directory \"" + directory + "\"" +
                           (error ? ": " + error.message() : ""));
    if (!canWriteInto(directory))
        throw CaptureError("cannot write into the directory \"" + directory + "\"");
}

std::string framePath(const std::string& directory, int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", frame);
    return (fs::path(directory) / name).string();
}

void savePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height)
{
    sf::Image image;
    image.create(static_cast<unsigned>(width), static_cast<unsigned>(height), rgba.data());
    if (!image.saveToFile(path))
        throw CaptureError("cannot write \"" + path + "\"");
}

void writeSoundtrack(const CaptureOptions& options)
{
    const std::string& path = options.wavOutput;
    auto file = std::make_unique<WaveOutput>();
    if (!openWaveOutput(*file, path, samplesPerSecond))
        throw CaptureError("cannot write \"" + path + "\" (it must be a .wav file in a writable folder)");
    std::vector<std::int16_t> song;
    try {
        song = renderDemoSoundtrack();
    } catch (...) {
        // No empty WAV file is left behind when the song files are missing.
        file.reset();
        fs::remove(path);
        throw;
    }
    if (song.empty())
        throw CaptureError("the soundtrack could not be rendered");
    if (options.rangeGiven)
        song = soundOfFrames(song, options.firstFrame, options.lastVideoFrame);
    writeWaveOutput(*file, song);
}

void stopCapture(int) { requestCaptureStop(); }

void saveVideo(const CaptureOptions& options)
{
    // Ctrl-C stops at the next frame, so that the encoder is stopped and its partial file
    // removed.
    std::signal(SIGINT, stopCapture);
    std::signal(SIGTERM, stopCapture);
    captureVideo({options.videoOutput, options.firstFrame, options.lastVideoFrame, standardErrorIsTerminal(),
                  options.windowed});
    std::cout << "Saved the show in " << options.videoOutput << std::endl;
}

int capture(const CaptureOptions& options)
{
    if (!options.wavOutput.empty())
        writeSoundtrack(options);
    if (!options.videoOutput.empty())
        saveVideo(options);
    if (options.pngDirectory.empty())
        return 0;
    prepareDirectory(options.pngDirectory);
    ShowCapture showCapture(options.windowed);
    showCapture.showEvery = 25;  // enough to watch it go on; showing is a full-screen copy
    const std::vector<int>& frames = options.pngFrames;
    size_t next = 0;
    showCapture.run(
        frames.back(), [&](int frame) { return next < frames.size() && frames[next] == frame; },
        [&](int frame, const std::vector<std::uint8_t>& rgba) {
            savePng(framePath(options.pngDirectory, frame), rgba, showCapture.reader.width, showCapture.reader.height);
            ++next;
        });
    std::cout << "Saved " << frames.size() << (frames.size() == 1 ? " frame" : " frames") << " in "
              << options.pngDirectory << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    CaptureOptions options;
    try {
        options = parseCaptureArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const CaptureArgumentError& error) {
        std::cerr << "demo-capture: " << error.what() << "\n\n" << captureUsage();
        return 1;
    }
    if (options.showHelp) {
        std::cout << captureUsage();
        return 0;
    }
    try {
        return capture(options);
    } catch (const CaptureInterrupted& interrupted) {
        std::cerr << "demo-capture: " << interrupted.what() << std::endl;
        return 130;
    } catch (...) {
        std::cerr << "demo-capture: " << describeCurrentException() << std::endl;
        return 1;
    }
}
