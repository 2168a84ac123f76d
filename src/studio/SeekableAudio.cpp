#include "studio/SeekableAudio.h"

#include "synth/Synthesizer.h"

#include <algorithm>
#include <cstdint>

SeekableAudio::~SeekableAudio()
{
    // Stops the streaming thread while this object's onSeek and onGetData can still be called.
    stop();
}

void SeekableAudio::onSeek(sf::Time timeOffset)
{
    // The sound library calls this only while its streaming thread is stopped.
    const std::int64_t sample = timeOffset.asMicroseconds() * synthesizer->sampleRate / 1000000;
    synthesizer->playPosition =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(sample, 0, synthesizer->songLength));
}
