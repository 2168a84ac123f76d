#pragma once

#include <chrono>
#include <ostream>

// Progress of a long capture: frames done of the total, frames per second and the time left.
// On a terminal one line is rewritten in place; elsewhere (a log, a pipe) a plain line is
// written every `plainLineEvery` frames and at the end.
class CaptureProgress {
public:
    CaptureProgress(int totalFrames, std::ostream& out, bool inPlace, int plainLineEvery = 200);

    void frameDone();
    // Ends the in-place line; writes the last plain line if it was not written yet.
    void finish();

    // The line for `done` frames after `elapsed` seconds.
    static std::string describe(int done, int total, double elapsed);

private:
    void write();

    int totalFrames;
    std::ostream& out;
    bool inPlace;
    int plainLineEvery;
    int done = 0;
    int lastWritten = -1;
    std::size_t lastLength = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastUpdate{};
};
