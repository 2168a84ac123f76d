#include "capture/VideoCapture.h"

#include "capture/CaptureProgress.h"
#include "capture/FrameReadback.h"
#include "capture/FrameWriter.h"
#include "capture/ShowCapture.h"
#include "capture/VideoEncoder.h"
#include "synth/WaveOutput.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Set from a signal handler, read by the drawing loop.
std::atomic<bool> stopRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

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
// pictures end (the whole show's pictures outlast the song). A clip from a later frame has the
// sound of its own frames.
void writeSoundtrack(const fs::path& path, int firstFrame, int frameCount)
{
    std::vector<std::int16_t> song = renderDemoSoundtrack();
    if (song.empty())
        throw VideoError("the soundtrack could not be rendered (are res/korvane.sng and res/korvane.pat there?)");
    if (firstFrame > 0)
        song = soundOfFrames(song, firstFrame, firstFrame + frameCount - 1);
    else
        song.resize(std::min(song.size(), static_cast<std::size_t>(samplesPerFrame) * static_cast<std::size_t>(frameCount)));
    WaveOutput file;
    if (!openWaveOutput(file, path.string(), samplesPerSecond))
        throw VideoError("cannot write the soundtrack to " + path.string());
    writeWaveOutput(file, song);
}

// The capture window shows a frame now and then, enough to watch the capture go on.
constexpr int previewEvery = 25;

// Frames read back but not yet encoded: one is being read while the one before it waits to be
// mapped, and the rest are queued for the encoder or being written to it. The queue evens out
// frames that are slow to draw against frames that are slow to encode (x264 takes B-frames in
// groups of four) at 3.7 MB a frame.
constexpr int readbackBuffers = 6;

// Draws frames 0 ... lastFrame and has them encoded, three things at once: the rasterizer draws
// a frame while the frame before it is mapped and the ones before that go to the encoder on the
// writer's thread. Each frame is mapped one frame after its read-back started, so that a GPU can
// copy it in the background; frame n lives in read-back buffer n % readbackBuffers until the
// encoder has taken it.
//
// A clip from a later frame plays the frames before it too (the automaton's generations build
// on each other) but draws, reads back and encodes only its own, counted from 0 here.
void encodeFrames(ShowCapture& showCapture, VideoEncoder& encoder, CaptureProgress& progress, int firstFrame,
                  int lastFrame)
{
    FrameReadback readback(frameWidth, frameHeight, readbackBuffers);
    FrameWriter writer(readbackBuffers, [&](const std::uint8_t* frame) { encoder.writeFrame(frame); });
    const ShowCapture::FrameWanted inClip = [firstFrame](int showFrame) { return showFrame >= firstFrame; };
    const ShowCapture::FrameDrawn encode = [&](int showFrame) {
        if (stopRequested)
            throw CaptureInterrupted("interrupted; no video was written");
        const int frame = showFrame - firstFrame;
        // The frame that used this buffer before must be with the encoder already.
        writer.waitUntilWritten(static_cast<std::uint64_t>(std::max(0, frame - readbackBuffers + 1)));
        readback.start(frame % readbackBuffers);
        if (frame > 0)
            writer.push(readback.map((frame - 1) % readbackBuffers));
        progress.frameDone();
    };
    showCapture.run(lastFrame, inClip, encode);
    writer.push(readback.map((lastFrame - firstFrame) % readbackBuffers));
    writer.finish();
}

}  // namespace

void requestCaptureStop() { stopRequested = true; }

void captureVideo(const VideoCaptureSettings& settings)
{
    if (settings.lastFrame < 0 || settings.lastFrame >= displayedFrames)
        throw VideoError("the last frame must lie in 0 ... " + std::to_string(displayedFrames - 1));
    if (settings.firstFrame < 0 || settings.firstFrame > settings.lastFrame)
        throw VideoError("the first frame must lie in 0 ... " + std::to_string(settings.lastFrame));
    // The quick checks first: no song rendering and no window before a missing encoder is known.
    VideoEncoder::requireEncoder();
    const int frameCount = settings.lastFrame - settings.firstFrame + 1;

    TemporaryWave soundtrack;
    writeSoundtrack(soundtrack.path, settings.firstFrame, frameCount);

    VideoEncoder encoder({settings.output, soundtrack.path, frameWidth, frameHeight, framesPerSecond});
    ShowCapture showCapture(settings.windowed);
    showCapture.showEvery = previewEvery;
    CaptureProgress progress(frameCount, std::cerr, settings.progressInPlace);
    try {
        encodeFrames(showCapture, encoder, progress, settings.firstFrame, settings.lastFrame);
    } catch (...) {
        progress.finish();  // the message that follows starts on a line of its own
        throw;
    }
    progress.finish();
    encoder.finish();
}
