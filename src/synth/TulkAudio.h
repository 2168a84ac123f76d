#pragma once

#include <SFML/Audio/SoundStream.hpp>

#include <cstdint>
#include <vector>

class Synthesizer;

// Streams the selected song of a Synthesizer to the sound device, one chunk of 22579 samples
// (512 ms) at a time, once from start to end. The synthesizer must outlive the stream.
class TulkAudio : public sf::SoundStream {
public:
    explicit TulkAudio(Synthesizer* synthesizer);
    ~TulkAudio() override;

    Synthesizer* synthesizer;
    std::int32_t chunkSamples;
    std::vector<std::int16_t> chunkBuffer;

protected:
    bool onGetData(Chunk& data) override;
    void onSeek(sf::Time timeOffset) override;
};
