#pragma once

#include "show/ShowNumbers.h"
#include "synth/PatternEvent.h"
#include "synth/SongProblemLog.h"
#include "synth/SongSource.h"
#include "synth/TulkGenerator.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

class ChannelRender;

// The software synthesizer: reads songs from their pattern and song files, renders each whole
// song to 16-bit mono samples up front, and hands them out chunk by chunk for playback.
class Synthesizer {
public:
    static constexpr int channelCount = 8;
    // A pattern file may start patterns on channels 0 ... patternChannelLimit - 1; rows play
    // only channels 0 ... 7, the others just hold patterns. The limit keeps a garbage channel
    // number from growing the channel list without bound.
    static constexpr int patternChannelLimit = 256;
    static constexpr int ticksPerRow = ::ticksPerRow;
    static constexpr int noteCount = 108;

    using Pattern = std::vector<PatternEvent>;
    using ChannelPatterns = std::vector<Pattern>;
    using SongPatterns = std::vector<ChannelPatterns>;
    using Row = std::array<std::int32_t, channelCount>;  // pattern number per channel
    using SongRows = std::vector<Row>;

    Synthesizer();
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    // Appends one song read from the two files; loads nothing if either cannot be opened.
    void loadSong(const std::string& songPath, const std::string& patternPath);
    // The same from files already open; the names are used in messages only.
    void loadSong(std::FILE* songFile, std::FILE* patternFile, const std::string& songName,
                  const std::string& patternName);
    // Renders every loaded song, in order, into renderedSongs and prints its size and length
    // on songInfoOut.
    void renderSongs();
    void selectSong(std::int32_t index);
    // Copies the next samples of the selected song into chunk (sized and zeroed by the
    // caller); false once the song has ended, with the rest of chunk left 0.
    bool fillChunk(std::vector<std::int16_t>& chunk);
    // The length of one tick of `song` at its tempo: 15 / tempo seconds, truncated to whole
    // samples; 0 for a tempo that gives less than one sample (or absurdly many).
    std::size_t samplesPerTick(std::size_t song) const;

    std::vector<std::vector<std::int16_t>> renderedSongs;
    std::vector<SongRows> songs;
    std::vector<SongPatterns> patterns;
    std::array<float, noteCount> noteTable{};
    std::vector<TulkGenerator*> generators;
    std::vector<std::int32_t> tempos;
    std::int32_t sampleRate = samplesPerSecond;
    std::int32_t playPosition = 0;
    std::int32_t currentSong = -1;
    std::int32_t songLength = 0;

    // Longer songs are cut: a song is held whole in memory and played with a 32-bit position,
    // so an absurdly long (usually garbage) song file must exhaust neither.
    std::size_t maxRenderedRows = 3600;  // one hour at 240 beats per minute

    // Threads that render a song, the caller's among them: the channels are independent until
    // they are mixed, so they are rendered side by side, and the mix adds them in channel order
    // as one thread would. The samples and messages are the same for any number.
    unsigned renderThreads = defaultRenderThreads();
    static unsigned defaultRenderThreads();

    std::ostream* songInfoOut = &std::cout;  // where renderSongs prints each song's size and length

    std::vector<SongSource> songSources;  // per song, for messages
    SongProblemLog problems;

private:
    void fillNoteTable();
    void readPatterns(std::FILE* file, SongPatterns& songPatterns, SongSource& source);
    void readRows(std::FILE* file, SongRows& rows, SongSource& source);
    void renderSong(std::size_t song);
    void renderChannelRow(std::size_t song, std::size_t rowIndex, ChannelRender& channel);
    bool renderChannelTick(std::size_t song, std::size_t rowIndex, ChannelRender& channel,
                           std::vector<float>& block);
    std::size_t patternIndexOf(std::size_t song, std::size_t rowIndex, int channel) const;
    const Pattern* selectedPattern(std::size_t song, std::size_t rowIndex, ChannelRender& channel);
    bool applyEnvelopeAndVolumeEvents(std::size_t song, std::size_t rowIndex, ChannelRender& channel,
                                      const Pattern& pattern, const PatternEvent*& noteEvent);
    void reportRowProblems(std::vector<ChannelRender>& channels);
    std::string patternLocation(std::size_t song, int channel, std::size_t patternIndex) const;
    std::string eventLocation(std::size_t song, int channel, std::size_t patternIndex,
                              std::size_t eventIndex) const;
    std::string rowLocation(std::size_t song, std::size_t rowIndex) const;
};
