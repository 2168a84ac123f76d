#include "capture/VideoCapture.h"

#include "capture/CaptureProgress.h"
#include "capture/ShowCapture.h"
#include "capture/VideoEncoder.h"
#include "synth/Synthesizer.h"
#include "synth/WaveOutput.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int frameWidth = 1280;
constexpr int frameHeight = 720;

volatile std::sig_atomic_t stopRequested = 0;

// A temporary file that is removed with this object.
class TemporaryWave {
public:
    TemporaryWave()
    {
        std::string name = (fs::temp_directory_path() / "demo-capture-soundtrack-XXXXXX.wav").string();
        const int fd = ::mkstemps(name.data(), 4);
        if (fd < 0)
            throw VideoError("cannot create a temporary file for the soundtrack");
        ::close(fd);
        path = name;
    }
    ~TemporaryWave()
    {
        std::error_code error;
        fs::remove(path, error);
    }
    TemporaryWave(const TemporaryWave&) = delete;
    TemporaryWave& operator=(const TemporaryWave&) = delete;

    fs::path path;
};

// The soundtrack for frames 0 ... frameCount - 1: the song from its start, cut where the
// pictures end (the whole show's pictures outlast the song).
void writeSoundtrack(const fs::path& path, int frameCount)
{
    std::vector<std::int16_t> song = renderDemoSoundtrack();
    if (song.empty())
        throw VideoError("the soundtrack could not be rendered (are res/korvane.sng and res/korvane.pat there?)");
    const std::size_t samplesPerFrame = 44100 / videoFramesPerSecond;
    song.resize(std::min(song.size(), samplesPerFrame * static_cast<std::size_t>(frameCount)));
    WaveOutput file;
    if (!openWaveOutput(file, path.string(), 44100))
        throw VideoError("cannot write the soundtrack to " + path.string());
    writeWaveOutput(file, song);
}

}  // namespace

void requestCaptureStop() { stopRequested = 1; }

std::vector<std::int16_t> renderDemoSoundtrack()
{
    Synthesizer synthesizer;
    synthesizer.loadSong("res/korvane.sng", "res/korvane.pat");
    synthesizer.renderSongs();
    if (synthesizer.renderedSongs.empty())
        return {};
    return std::move(synthesizer.renderedSongs.front());
}

void captureVideo(const VideoCaptureSettings& settings)
{
    if (settings.lastFrame < 0 || settings.lastFrame >= displayedFrames)
        throw VideoError("the last frame must lie in 0 ... " + std::to_string(displayedFrames - 1));
    // The quick checks first: no song rendering and no window before a missing encoder is known.
    VideoEncoder::requireEncoder();
    const int frameCount = settings.lastFrame + 1;

    TemporaryWave soundtrack;
    writeSoundtrack(soundtrack.path, frameCount);

    VideoEncoder encoder({settings.output, soundtrack.path, frameWidth, frameHeight, videoFramesPerSecond});
    ShowCapture showCapture;
    CaptureProgress progress(frameCount, std::cerr, settings.progressInPlace);
    try {
        showCapture.run(
            settings.lastFrame, [](int) { return true; },
            [&](int, const std::vector<std::uint8_t>& rgba) {
                if (stopRequested != 0)
                    throw CaptureInterrupted("interrupted; no video was written");
                encoder.writeFrame(rgba.data());
                progress.frameDone();
            });
    } catch (...) {
        progress.finish();  // the message that follows starts on a line of its own
        throw;
    }
    progress.finish();
    encoder.finish();
}
