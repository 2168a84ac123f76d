/*
 * Runs the song's preparation on a worker with its own Synthesizer, then moves the result into the
 * caller's. The worker owns renderer, device and both text buffers until it ends, so handOver
 * needs wait first; only the device may be used earlier, once deviceOpened has been signalled.
 */
#include "app/SoundtrackStartup.h"

#include "synth/SoundDevice.h"

#include <algorithm>
#include <iostream>
#include <utility>

SoundtrackStartup::SoundtrackStartup(SongFiles files) : files(std::move(files)), hasSoundOutput(soundOutputAvailable())
{
    renderer.problems.out = &problems;
    renderer.songInfoOut = &songInfo;
    // At least one thread remains: a default of 8 gives 7, a default of 1 stays 1.
    renderer.renderThreads = std::max(1u, Synthesizer::defaultRenderThreads() - 1);
    worker = std::jthread([this](std::stop_token stop) { prepare(stop); });
}

void SoundtrackStartup::prepare(std::stop_token stop)
{
    if (hasSoundOutput)
        device.emplace();
    // Set even when there is no device, or waitForDevice would block forever.
    deviceOpened.set_value();
    // A start-up that failed meanwhile has no use for the song.
    loadAndRenderSong(renderer, files, [&stop] { return !stop.stop_requested(); });
}

void SoundtrackStartup::wait()
{
    // A second wait finds the thread already joined and returns; joining again would throw.
    if (worker.joinable())
        worker.join();
}

void SoundtrackStartup::waitForDevice()
{
    deviceReady.wait();
}

void SoundtrackStartup::releaseDevice()
{
    waitForDevice();
    device.reset();
}

void SoundtrackStartup::handOver(Synthesizer& synthesizer)
{
    std::cerr << problems.str() << std::flush;
    // A line at a time, each flushed, as the synthesizer prints them when it renders in place.
    std::istringstream lines(songInfo.str());
    for (std::string line; std::getline(lines, line);)
        std::cout << line << std::endl;
    // Moved, not copied, so the song can be handed over only once.
    synthesizer.songs = std::move(renderer.songs);
    synthesizer.patterns = std::move(renderer.patterns);
    synthesizer.tempos = std::move(renderer.tempos);
    synthesizer.songSources = std::move(renderer.songSources);
    synthesizer.renderedSongs = std::move(renderer.renderedSongs);
}
