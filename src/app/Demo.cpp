#include "app/Demo.h"

#include "app/DataFiles.h"
#include "app/DemoWindow.h"
#include "app/SoundtrackStartup.h"
#include "app/FramePacer.h"
#include "app/Show.h"
#include "app/Timeline.h"
#include "app/StartupError.h"
#include "synth/SoundDevice.h"
#include "synth/Synthesizer.h"
#include "synth/TulkAudio.h"

#include <chrono>
#include <iostream>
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

// Takes over the soundtrack rendered during start-up and starts streaming it. Without a usable
// output device the sound library's stream would retry forever, so then no stream is made and
// the show runs silently after one warning. The frames follow the music from the moment it
// plays; without it, from the first frame shown.
void startSoundtrack(SoundtrackStartup& startup, Synthesizer& synthesizer, std::optional<TulkAudio>& audio,
                     FramePacer& pacer)
{
    startup.wait();
    if (startup.soundOutput())
        audio.emplace(&synthesizer);
    else
        warnNoSoundOutput();
    startup.releaseDevice();  // the stream holds it now
    startup.handOver(synthesizer);
    synthesizer.selectSong(0);
    if (!audio)
        return;
    audio->play();
    waitUntilTheMusicPlays(*audio);
    pacer.start();
}

void reportStartupFailure(const std::string& message)
{
    std::cerr << "Morvanta cannot start: " << message << std::endl;
}

}  // namespace

int runDemo(long* framesDisplayed)
{
    long frames = 0;
    try {
        // Locals are destroyed in reverse order, on the way out and on a start-up error alike.
        // The soundtrack is rendered while the window, the shaders and the first frame come up.
        const std::string songPath = dataFilePath("res/korvane.sng");  // looked up before the pattern file
        SoundtrackStartup soundtrack(songPath, dataFilePath("res/korvane.pat"));
        DemoWindow demoWindow(0);  // no frame-rate limit: the pacer waits
        sf::Window& window = demoWindow.window;
        Show show;
        Synthesizer synthesizer;
        std::optional<TulkAudio> audio;  // destroyed first: its thread reads the synthesizer
        FramePacer pacer(FramePacer::steadyClock(), framesPerSecond);

        double clock = 0.0;
        while (window.isOpen()) {
            if (!handleEvents(window))
                continue;
            if (sceneAt(clock) == Scene::End)
                break;
            show.drawFrame(clock);
            // Each frame is finished before its time and swapped on it (see FramePacer). The
            // music starts only once the first frame is finished, since drawing it first
            // compiles the first scene's shaders for the rasterizer: started earlier, the show
            // would begin that much behind its music.
            demoWindow.finishFrame();
            if (frames == 0)
                startSoundtrack(soundtrack, synthesizer, audio, pacer);
            pacer.waitForFrame(frames);
            demoWindow.swapBuffers();
            ++frames;
            clock += clockStep;
        }
    } catch (...) {
        reportStartupFailure(describeCurrentException());
        return 1;
    }
    if (framesDisplayed != nullptr)
        *framesDisplayed = frames;
    return 0;
}
