#include "synth/SoundDevice.h"

#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace {

// Sends standard error to /dev/null while it lives: the audio libraries print several lines
// of their own when no device opens, and a missing device is reported once by the caller.
class StderrSilencer {
public:
    StderrSilencer()
    {
        std::fflush(stderr);
        savedStderr = ::dup(STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (savedStderr >= 0 && devNull >= 0) {
            ::dup2(devNull, STDERR_FILENO);
        }
        if (devNull >= 0) {
            ::close(devNull);
        }
    }
    ~StderrSilencer()
    {
        std::fflush(stderr);
        if (savedStderr >= 0) {
            ::dup2(savedStderr, STDERR_FILENO);
            ::close(savedStderr);
        }
    }
    StderrSilencer(const StderrSilencer&) = delete;
    StderrSilencer& operator=(const StderrSilencer&) = delete;

private:
    int savedStderr = -1;
};

} // namespace

bool soundOutputAvailable()
{
    ALCdevice* device = nullptr;
    {
        StderrSilencer silencer;
        device = alcOpenDevice(nullptr);
    }
    if (device == nullptr) {
        return false;
    }
    alcCloseDevice(device);
    return true;
}

bool checkSoundOutput()
{
    if (soundOutputAvailable()) {
        return true;
    }
    warnNoSoundOutput();
    return false;
}

void warnNoSoundOutput()
{
    std::cerr << "Warning: no sound output device could be opened; running without sound" << std::endl;
}
