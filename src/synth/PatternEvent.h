#pragma once

#include <cstdint>

// One event of a pattern. The kind is decided by octave alone: 0 or more a note event,
// -1 an envelope event, -2 a volume event.
struct PatternEvent {
    static constexpr std::int32_t envelopeKind = -1;
    static constexpr std::int32_t volumeKind = -2;
    static constexpr std::int32_t noteOff = -1;
    static constexpr std::int32_t noteHold = -2;

    float attack = 0.0f;   // seconds
    float release = 0.0f;  // seconds
    std::int32_t note = 0; // semitone 0..11, or noteOff / noteHold
    std::int32_t octave = 0;
    float volume = 0.0f;   // sustain level
};
