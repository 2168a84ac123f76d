#pragma once

#include <chrono>

// Paces the shown frames against the music: frame n is shown no earlier than n / framesPerSecond
// seconds after the music started, and nothing is waited for while the show is behind, so a
// slow frame is made up by the next ones when the machine can. It decides only the wait before
// a frame is shown; which frame comes next stays with the frame-counted scene clock, so a machine
// that cannot keep up still stretches the pictures.
class FramePacer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Where the pacer reads the time and waits (tests hand in their own).
    class Clock {
    public:
        virtual ~Clock() = default;
        virtual TimePoint now() = 0;
        virtual void sleepUntil(TimePoint time) = 0;
    };

    // The system's steady clock, and a real sleep.
    static Clock& steadyClock();

    FramePacer(Clock& clock, unsigned int framesPerSecond);

    // The music starts now: frame 0 is due at once, frame n at n / framesPerSecond seconds.
    void start();
    bool started() const { return running; }

    // Returns when `frame` is due, at once if it is already late. A pacer that nobody started
    // (there is no music) starts with the first frame it is asked for, which is due at once.
    void waitForFrame(long frame);

    // Requires started().
    TimePoint dueTime(long frame) const;

private:
    std::chrono::nanoseconds sinceStart(long frame) const;

    Clock& clock;
    unsigned int framesPerSecond;
    TimePoint startTime{};
    bool running = false;
};
