// libFuzzer target over the song reader, the renderer and playback (see SongFuzzInput.h).
#include "SongFuzzInput.h"

#include <iostream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::cout.rdbuf(nullptr);  // renderSongs prints two lines per song
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzOneSong(data, size);
    return 0;
}
