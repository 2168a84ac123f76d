#include "studio/SeekableAudio.h"

#include "synth/Synthesizer.h"

#include <algorithm>
#include <cstdint>

SeekableAudio::SeekableAudio(Synthesizer* synthesizer) : TulkAudio(synthesizer)
{
    chunkSamples = 8192;
}

SeekableAudio::~SeekableAudio()
{
    // Stops the streaming thread while this object's onSeek and onGetData can still be called.
    stop();
}

void SeekableAudio::handOver(Synthesizer* next)
{
    const std::lock_guard<std::mutex> lock(source);
    next->playPosition = std::min(synthesizer->playPosition, next->songLength);
    synthesizer = next;
}

bool SeekableAudio::onGetData(Chunk& data)
{
    const std::lock_guard<std::mutex> lock(source);
    return TulkAudio::onGetData(data);
}

void SeekableAudio::onSeek(sf::Time timeOffset)
{
    // The sound library calls this only while its streaming thread is stopped.
    const std::int64_t sample = timeOffset.asMicroseconds() * synthesizer->sampleRate / 1000000;
    synthesizer->playPosition =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(sample, 0, synthesizer->songLength));
}
