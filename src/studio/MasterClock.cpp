/*
 * Turns the sound's coarse position reports and a wall clock into a steady position that does not
 * run backwards between starts. startAt() sets both reference pairs, position and report, each
 * with its wall time; frame() advances them through position() while running, and stop() freezes
 * the last value.
 */
#include "studio/MasterClock.h"

#include "studio/FrameTimeline.h"

#include <algorithm>
#include <chrono>
#include <utility>

MasterClock::MasterClock(ClockSound* sound, WallMicroseconds wallClock)
    : sound(sound), wallClock(std::move(wallClock))
{
}

void MasterClock::start(int frame)
{
    startAt(microsecondsAtFrame(frame));
}

void MasterClock::startAt(std::int64_t microseconds)
{
    lastPosition = microseconds;
    lastPositionWall = wallClock();
    // The stream reports the start position until its first mixing period has played.
    lastReport = lastPosition;
    lastReportWall = lastPositionWall;
    isRunning = true;
    followingSound = sound != nullptr;
    if (sound != nullptr)
        sound->playFrom(lastPosition);
}

void MasterClock::stop()
{
    if (!isRunning)
        return;
    // Taken before the sound stops, while its report still counts.
    lastPosition = position();
    isRunning = false;
    if (sound != nullptr)
        sound->stop();
}

int MasterClock::frame()
{
    return frameAtMicroseconds(isRunning ? position() : lastPosition);
}

std::int64_t MasterClock::position()
{
    const std::int64_t wallNow = wallClock();
    if (followingSound && !sound->playing())
        followingSound = false;  // the song is over: the wall clock goes on from here
    const std::int64_t estimate = followingSound
        ? soundPosition(wallNow)
        : lastPosition + (wallNow - lastPositionWall);
    // A new report below the last estimate holds the position still instead of pulling it back.
    lastPosition = std::max(lastPosition, estimate);
    lastPositionWall = wallNow;
    return lastPosition;
}

std::int64_t MasterClock::soundPosition(std::int64_t wallNow)
{
    const std::int64_t report = sound->playedMicroseconds();
    if (report != lastReport) {
        lastReport = report;
        lastReportWall = wallNow;
    }
    // A report of 46000 first seen 10000 ago gives 56000; after 80000 it gives 96000, as the lead
    // is capped at 50000.
    return lastReport + std::min(wallNow - lastReportWall, maxLead);
}

std::int64_t steadyMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
