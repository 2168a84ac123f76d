#pragma once

#include <cstdint>
#include <functional>

// The sound that the studio's pictures follow: the soundtrack's stream, or a fake in tests.
class ClockSound {
public:
    virtual ~ClockSound() = default;
    // Plays from this far into the music.
    virtual void playFrom(std::int64_t microseconds) = 0;
    virtual void stop() = 0;
    // False once the stream has ended by itself (past the end of the song), or when stopped.
    virtual bool playing() const = 0;
    // How far into the music the sound device has played.
    virtual std::int64_t playedMicroseconds() const = 0;
};

// Where the show stands while it plays, as a frame. With a sound, the music is the master: the
// position is what the sound device has played. Sound libraries report that position in steps
// of their mixing period (23 ms with OpenAL's default), so between two reports the position
// runs on with the wall clock, never more than maxLead ahead of the last report and never
// backwards. After the song has ended (the stream stops by itself, shortly after the music's
// last sample, and its position reads 0 again) and without a sound, the wall clock alone
// carries the position on, so the last frames of the show are still reached.
class MasterClock {
public:
    using WallMicroseconds = std::function<std::int64_t()>;
    static constexpr std::int64_t maxLead = 50000;

    // `sound` may be null (no sound device); it must outlive the clock.
    MasterClock(ClockSound* sound, WallMicroseconds wallClock);

    // Starts (or restarts) the music and the position at `frame`, or at a point within a frame.
    void start(int frame);
    void startAt(std::int64_t microseconds);
    // Stops the music; the position stays where it was.
    void stop();
    bool running() const { return isRunning; }

    // The frame reached now; past lastFrame once the show is over. Stands still while stopped.
    int frame();

private:
    std::int64_t position();
    std::int64_t soundPosition(std::int64_t wallNow);

    ClockSound* sound;
    WallMicroseconds wallClock;
    bool isRunning = false;
    bool followingSound = false;
    std::int64_t lastPosition = 0;
    std::int64_t lastPositionWall = 0;
    std::int64_t lastReport = -1;
    std::int64_t lastReportWall = 0;
};

// Microseconds on a monotonic wall clock.
std::int64_t steadyMicroseconds();
