#pragma once

#include "synth/TulkAudio.h"

#include <SFML/System/Time.hpp>

// The demo's stream, but able to start anywhere in the song: a seek moves the synthesizer's play
// position to the sample at that time (rounded down), within the song. The demo's own stream
// ignores seeks, as it only ever plays from the start.
class SeekableAudio : public TulkAudio {
public:
    using TulkAudio::TulkAudio;
    ~SeekableAudio() override;

protected:
    void onSeek(sf::Time timeOffset) override;
};
