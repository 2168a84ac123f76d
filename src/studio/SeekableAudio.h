#pragma once

#include "synth/TulkAudio.h"

#include <SFML/System/Time.hpp>

#include <mutex>

// The demo's stream, but able to start anywhere in the song: a seek moves the synthesizer's play
// position to the sample at that time (rounded down), within the song. The demo's own stream
// ignores seeks, as it only ever plays from the start. While it plays, another synthesizer can
// take over from the very sample the current one has reached: the device never stops, so no
// sample is lost or repeated.
class SeekableAudio : public TulkAudio {
public:
    // Chunks of 8192 samples (186 ms): an edited song is heard that soon after its hand-over.
    explicit SeekableAudio(Synthesizer* synthesizer);
    ~SeekableAudio() override;

    // From the next chunk on, the samples come from `next`, from the position the current
    // synthesizer has reached. `next` must outlive the stream or the next hand-over.
    void handOver(Synthesizer* next);

protected:
    bool onGetData(Chunk& data) override;
    void onSeek(sf::Time timeOffset) override;

private:
    std::mutex source;  // held while a chunk is made and while the synthesizer changes
};
