#include "app/Demo.h"

#include "app/DemoWindow.h"
#include "show/FrameLoop.h"
#include "show/Show.h"
#include "show/ShowFiles.h"
#include "app/SoundtrackStartup.h"
#include "show/StartupError.h"
#include "app/platform/StartupNotice.h"
#include "synth/SoundDevice.h"
#include "synth/Synthesizer.h"
#include "synth/TulkAudio.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

namespace {

// Polls every pending event; a close request closes the window. Returns whether it is still open.
bool handleEvents(sf::Window& window)
{
    sf::Event event;
    while (window.pollEvent(event)) {
        if (event.type == sf::Event::Closed)
            window.close();
    }
    return window.isOpen();
}

// The stream's own thread queues the first samples and starts playing a moment after play()
// returns: waits for that (the sound library's source state, not the stream's, which reads
// Playing at once), unless the stream ends or five seconds pass first.
void waitUntilTheMusicPlays(const TulkAudio& audio)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio.sf::SoundSource::getStatus() != sf::SoundSource::Playing &&
           audio.getStatus() == sf::SoundSource::Playing && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

// The stream, made right after the synthesizer it reads from and before the song is in it;
// nothing plays yet. Without a usable output device the sound library's stream would retry
// forever, so then no stream is made and the show runs silently after one warning.
std::unique_ptr<TulkAudio> makeStream(SoundtrackStartup& startup, Synthesizer& synthesizer,
                                      const DemoOptions& options)
{
    std::unique_ptr<TulkAudio> audio;
    startup.waitForDevice();
    if (!startup.soundOutput())
        warnNoSoundOutput();
    else if (options.makeStream)
        audio = options.makeStream(synthesizer);
    else
        audio = std::make_unique<TulkAudio>(&synthesizer);
    startup.releaseDevice();  // the stream holds it now
    return audio;
}

// Takes over the soundtrack rendered during start-up, which prints its size and length, and
// selects it for playing.
void loadSoundtrack(SoundtrackStartup& startup, Synthesizer& synthesizer)
{
    startup.wait();
    startup.handOver(synthesizer);
    synthesizer.selectSong(0);
}

// The frames follow the music from the moment it plays; without it, from the first frame drawn.
void startMusic(TulkAudio* audio, FramePacer& pacer)
{
    if (audio == nullptr)
        return;
    audio->play();
    waitUntilTheMusicPlays(*audio);
    pacer.start();
}

// The demo's share of each frame: the window's events before it, and after it the wait for its
// time in the music and the buffer swap that shows it.
class DemoFrames : public FrameLoop::FrameHooks {
public:
    DemoFrames(DemoWindow& demoWindow, FramePacer& pacer, const std::function<void(long frame)>& frameShown)
        : demoWindow(demoWindow), pacer(pacer), frameShown(frameShown)
    {
    }

    bool beforeFrame(const SceneClock&) override { return handleEvents(demoWindow.window); }

    // Each frame is finished before its time and swapped on it (see FramePacer).
    void frameDrawn(const SceneClock& now) override
    {
        demoWindow.finishFrame();
        pacer.waitForFrame(now.frame());
        showFrame(now.frame());
    }

private:
    void showFrame(long frame)
    {
        demoWindow.swapBuffers();
        if (frameShown)
            frameShown(frame);
    }

    DemoWindow& demoWindow;
    FramePacer& pacer;
    const std::function<void(long frame)>& frameShown;
};

void reportStartupFailure(const std::string& message)
{
    std::cerr << "Morvanta cannot start: " << message << std::endl;
    showStartupFailure(message);
}

}  // namespace

int runDemo(const DemoOptions& options)
{
    const auto trace = [&options](const char* step) {
        if (options.trace)
            options.trace(step);
    };
    long frames = 0;
    try {
        // Locals are destroyed in reverse order, on a start-up error too; after the loop the
        // teardown below goes first. The soundtrack is rendered while the window and the shaders
        // come up.
        SoundtrackStartup soundtrack(findSongFiles());
        DemoWindow demoWindow(0);  // no frame-rate limit: the pacer waits
        trace("window");
        Show show;
        trace("show");
        std::optional<Synthesizer> synthesizer(std::in_place);
        trace("synthesizer");
        // Destroyed first: its thread reads the synthesizer.
        std::unique_ptr<TulkAudio> audio = makeStream(soundtrack, *synthesizer, options);
        trace("audio stream");
        // The software rasterizer compiles a shader at its first draw: every pass is drawn once
        // out of sight while the song is still being rendered, so that no frame stalls on it,
        // the first included, which is shown right after the music starts. The first buffer
        // swap's set-up is paid then too, with a black picture.
        show.prepareScenes();
        demoWindow.swapInBlack();
        trace("scenes prepared");
        loadSoundtrack(soundtrack, *synthesizer);
        trace("song");
        FramePacer pacer(options.pacerClock != nullptr ? *options.pacerClock : FramePacer::steadyClock(),
                         framesPerSecond);
        startMusic(audio.get(), pacer);
        trace("music");
        DemoFrames demoFrames(demoWindow, pacer, options.frameShown);
        FrameLoop loop(show, demoFrames);
        trace("loop");
        loop.run();
        frames = loop.frame();

        // The quad goes first; the stream stops its thread before the synthesizer it reads goes;
        // then the show's effects and targets, and the window.
        show.quad.release();
        trace("quad deleted");
        audio.reset();
        trace("audio stream destroyed");
        synthesizer.reset();
        trace("synthesizer destroyed");
    } catch (...) {
        reportStartupFailure(describeCurrentException());
        return 1;
    }
    trace("window destroyed");
    if (options.framesDisplayed != nullptr)
        *options.framesDisplayed = frames;
    return 0;
}
