#include "app/Demo.h"

#include "app/DataFiles.h"
#include "app/DemoWindow.h"
#include "app/SoundtrackStartup.h"
#include "app/Show.h"
#include "app/Timeline.h"
#include "app/StartupError.h"
#include "synth/SoundDevice.h"
#include "synth/Synthesizer.h"
#include "synth/TulkAudio.h"

#include <iostream>
#include <optional>

namespace {

constexpr unsigned int framesPerSecond = 50;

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

// Takes over the soundtrack rendered during start-up and starts streaming it. Without a usable
// output device the sound library's stream would retry forever, so then no stream is made and
// the show runs silently after one warning.
void startSoundtrack(SoundtrackStartup& startup, Synthesizer& synthesizer, std::optional<TulkAudio>& audio)
{
    startup.wait();
    if (startup.soundOutput())
        audio.emplace(&synthesizer);
    else
        warnNoSoundOutput();
    startup.releaseDevice();  // the stream holds it now
    startup.handOver(synthesizer);
    synthesizer.selectSong(0);
    if (audio)
        audio->play();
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
        // The soundtrack is rendered while the window and the shaders come up.
        const std::string songPath = dataFilePath("res/korvane.sng");  // looked up before the pattern file
        SoundtrackStartup soundtrack(songPath, dataFilePath("res/korvane.pat"));
        DemoWindow demoWindow(framesPerSecond);
        sf::Window& window = demoWindow.window;
        Show show;
        Synthesizer synthesizer;
        std::optional<TulkAudio> audio;  // destroyed first: its thread reads the synthesizer
        startSoundtrack(soundtrack, synthesizer, audio);

        double clock = 0.0;
        while (window.isOpen()) {
            if (!handleEvents(window))
                continue;
            if (sceneAt(clock) == Scene::End)
                break;
            show.drawFrame(clock);
            demoWindow.present();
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
