#include "synth/TulkAudio.h"

#include "show/ShowNumbers.h"
#include "synth/Synthesizer.h"

TulkAudio::TulkAudio(Synthesizer* synthesizer)
    : synthesizer(synthesizer)
    , chunkSamples(22579)
{
    initialize(1, samplesPerSecond);
}

TulkAudio::~TulkAudio()
{
    // The base destructor also ends the streaming thread, but only after this object's
    // members are gone and onGetData is no longer callable: stop while both still exist.
    stop();
}

bool TulkAudio::onGetData(Chunk& data)
{
    chunkBuffer.assign(static_cast<std::size_t>(chunkSamples), 0);
    const bool more = synthesizer->fillChunk(chunkBuffer);
    data.samples = chunkBuffer.data();
    data.sampleCount = static_cast<std::size_t>(chunkSamples);
    return more;
}

void TulkAudio::onSeek(sf::Time)
{
    // Seeking is not supported; the song only plays once from its start.
}
