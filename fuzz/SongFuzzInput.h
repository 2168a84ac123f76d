#pragma once

#include "synth/Synthesizer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

// The song read from the two texts (the pattern file first) and rendered on the given number
// of threads, with few rows and short ticks so that the work per input stays small. When
// problems is given, the problem messages are written there.
inline std::unique_ptr<Synthesizer> renderFuzzSong(std::vector<char> patternText, std::vector<char> songText,
                                                   unsigned threads, std::ostream* problems)
{
    constexpr std::size_t maxRows = 3;
    constexpr std::int32_t fastTempo = 300000;  // 2 samples per tick

    // fmemopen needs a non-empty buffer; a lone zero byte is read as an empty file.
    patternText.push_back('\0');
    songText.push_back('\0');
    std::FILE* patternFile = fmemopen(patternText.data(), patternText.size() - 1, "r");
    std::FILE* songFile = fmemopen(songText.data(), songText.size() - 1, "r");
    if (patternFile == nullptr || songFile == nullptr) {
        if (patternFile != nullptr) {
            std::fclose(patternFile);
        }
        if (songFile != nullptr) {
            std::fclose(songFile);
        }
        return nullptr;
    }

    // Small stream buffers of our own: the default ones are large fresh allocations, which
    // cost more than the whole song under AddressSanitizer.
    char patternBuffer[64];
    char songBuffer[64];
    std::setvbuf(patternFile, patternBuffer, _IOFBF, sizeof patternBuffer);
    std::setvbuf(songFile, songBuffer, _IOFBF, sizeof songBuffer);

    auto synthesizer = std::make_unique<Synthesizer>();
    synthesizer->problems.out = problems;
    synthesizer->renderThreads = threads;
    synthesizer->loadSong(songFile, patternFile, "fuzz.sng", "fuzz.pat");
    std::fclose(songFile);
    std::fclose(patternFile);
    if (synthesizer->songs.at(0).size() > maxRows) {
        synthesizer->songs[0].resize(maxRows);
    }
    synthesizer->tempos[0] = fastTempo;
    synthesizer->renderSongs();
    return synthesizer;
}

// Feeds one fuzzer input through the song reader, the renderer and playback. The input is
// the pattern file, a zero byte, then the song file; without a zero byte the same bytes
// serve as both. Every sixteenth input (by length) is also rendered on two threads, which must give the same
// samples and the same messages (starting threads is slow under AddressSanitizer, so not all).
inline void fuzzOneSong(const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    const void* separator = size > 0 ? std::memchr(bytes, 0, size) : nullptr;
    std::vector<char> patternText(bytes, bytes + size);
    std::vector<char> songText = patternText;
    if (separator != nullptr) {
        const auto split = static_cast<std::size_t>(static_cast<const char*>(separator) - bytes);
        patternText.assign(bytes, bytes + split);
        songText.assign(bytes + split + 1, bytes + size);
    }

    const bool compareThreads = size % 16 == 0;
    std::ostringstream oneThreadProblems;
    const std::unique_ptr<Synthesizer> synthesizer =
        renderFuzzSong(patternText, songText, 1, compareThreads ? &oneThreadProblems : nullptr);
    if (synthesizer == nullptr) {
        return;
    }
    if (compareThreads) {
        std::ostringstream twoThreadProblems;
        const std::unique_ptr<Synthesizer> twoThreads = renderFuzzSong(patternText, songText, 2, &twoThreadProblems);
        if (twoThreads == nullptr || twoThreads->renderedSongs != synthesizer->renderedSongs
            || twoThreadProblems.str() != oneThreadProblems.str()) {
            std::abort();  // the renderer's result must not depend on its threads
        }
    }

    synthesizer->selectSong(0);
    std::vector<std::int16_t> chunk(97);
    while (synthesizer->fillChunk(chunk)) {
        std::fill(chunk.begin(), chunk.end(), std::int16_t{0});
    }
}
