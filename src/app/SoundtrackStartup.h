#pragma once

#include "synth/SongRender.h"
#include "synth/SoundDeviceHold.h"
#include "synth/Synthesizer.h"

#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

// The soundtrack's share of start-up, done while the window and the shaders come up. At once,
// on the calling thread: the check for a sound output device (it silences the process's
// standard error for a moment, so it must not overlap the window's start, which may print).
// Then on a worker thread: opening the sound library's device, reading the song files and
// rendering the whole song, on all cores but one, since the caller's thread goes on with the
// window. What reading and rendering print is held back until handOver, which the demo calls
// where it used to read and render the song, so that the demo prints the same lines in the
// same order as before.
class SoundtrackStartup {
public:
    explicit SoundtrackStartup(SongFiles files);
    SoundtrackStartup(const SoundtrackStartup&) = delete;
    SoundtrackStartup& operator=(const SoundtrackStartup&) = delete;

    // Waits until the device is open and the song rendered.
    void wait();
    // Whether a sound output device can be opened (known from construction on).
    bool soundOutput() const { return hasSoundOutput; }
    // Waits until the worker has opened the device (or found none to open): a stream made before
    // that would open it at the same time from another thread.
    void waitForDevice();
    // After waitForDevice: closes the sound library's device unless a sound object made since
    // holds it too.
    void releaseDevice();
    // After wait: prints what reading and rendering printed and moves the song, its data and
    // its samples, into synthesizer.
    void handOver(Synthesizer& synthesizer);

private:
    void prepare(std::stop_token stop);

    const SongFiles files;
    bool hasSoundOutput;
    Synthesizer renderer;
    std::ostringstream problems;
    std::ostringstream songInfo;
    std::optional<SoundDeviceHold> device;
    std::promise<void> deviceOpened;
    std::future<void> deviceReady = deviceOpened.get_future();
    std::jthread worker;  // last: it ends before the members it uses go
};
