/*
 * Checks how a rendered song leaves the synthesizer in chunks, by calling the stream hooks
 * directly instead of playing through a device. Songs of made-up samples are put straight into
 * renderedSongs, selectSong picks one and rewinds it, and onGetData or fillChunk then moves
 * playPosition forward. The position belongs to the synthesizer, not to the audio stream, so the
 * tests read it there.
 */
#include "synth/Synthesizer.h"
#include "synth/TulkAudio.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// The chunk length expected of TulkAudio, about half a second at 44100 Hz.
constexpr std::size_t kChunk = 22579;

// A synthesizer holding one "rendered" song of the given length; sample i is i + 1 (wrapped),
// so that every position is recognisable and never 0.
void holdSong(Synthesizer& synth, std::size_t length)
{
    std::vector<std::int16_t> song(length);
    for (std::size_t i = 0; i < length; ++i) {
        // Runs from 1 to 30000 and starts again, which fits 16 bits; a 0 in a chunk can therefore
        // only be silence.
        song[i] = static_cast<std::int16_t>(i % 30000 + 1);
    }
    synth.renderedSongs.push_back(std::move(song));
}

// Exposes the stream hooks that the sound library calls.
class TestAudio : public TulkAudio {
public:
    using TulkAudio::onGetData;
    using TulkAudio::onSeek;
    using TulkAudio::TulkAudio;
};

struct ChunkResult {
    bool more;
    std::size_t songSamples;  // leading samples that match the song
    std::size_t zeros;        // trailing zeros
};

// Fetches one chunk and splits it at the first 0. What comes before must be the song from
// firstSongSample on, and what follows must be silence up to the end of the chunk.
ChunkResult pull(TestAudio& audio, std::size_t firstSongSample)
{
    sf::SoundStream::Chunk data{};
    const bool more = audio.onGetData(data);
    EXPECT_EQ(data.sampleCount, kChunk);
    // The stream hands out its own buffer, so the samples have to be looked at before the next
    // call refills it.
    EXPECT_EQ(data.samples, audio.chunkBuffer.data());
    ChunkResult result{more, 0, 0};
    while (result.songSamples < kChunk && data.samples[result.songSamples] != 0) {
        EXPECT_EQ(data.samples[result.songSamples],
                  static_cast<std::int16_t>((firstSongSample + result.songSamples) % 30000 + 1));
        ++result.songSamples;
    }
    for (std::size_t i = result.songSamples; i < kChunk; ++i) {
        EXPECT_EQ(data.samples[i], 0);
        ++result.zeros;
    }
    return result;
}

} // namespace

TEST(Playback, SelectSongOnlyAcceptsRenderedSongs)
{
    Synthesizer synth;
    synth.selectSong(0);
    EXPECT_EQ(synth.currentSong, -1);
    holdSong(synth, 10);
    holdSong(synth, 20);
    // With two songs held, 2 is the first index past the end.
    for (std::int32_t invalid : {-1, 2, 1000}) {
        synth.selectSong(invalid);
        EXPECT_EQ(synth.currentSong, -1) << invalid;
    }
    synth.selectSong(1);
    EXPECT_EQ(synth.currentSong, 1);
    EXPECT_EQ(synth.songLength, 20);
    EXPECT_EQ(synth.playPosition, 0);
}

TEST(Playback, ChunksCarryTheSongOnceThenSilence)
{
    struct Case {
        const char* name;
        std::size_t songLength;
        std::vector<ChunkResult> chunks;  // expected results of successive onGetData calls
    };
    // 44096 samples fill one chunk and leave 44096 - 22579 = 21517, padded with 1062 zeros. A song
    // that ends exactly on a chunk border still reports more to come, and a further chunk of pure
    // silence ends it.
    const Case cases[] = {
        {"no song selected", 0, {{false, 0, kChunk}}},
        {"shorter than a chunk", 1000, {{false, 1000, kChunk - 1000}}},
        {"one row of 44096 samples", 44096, {{true, kChunk, 0}, {false, 21517, 1062}}},
        {"exact multiple of a chunk", 2 * kChunk, {{true, kChunk, 0}, {true, kChunk, 0}, {false, 0, kChunk}}},
        {"empty song", 0, {{false, 0, kChunk}}},
    };
    for (const Case& c : cases) {
        Synthesizer synth;
        if (std::string(c.name) != "no song selected") {
            holdSong(synth, c.songLength);
            synth.selectSong(0);
        }
        TestAudio audio(&synth);
        EXPECT_EQ(audio.chunkSamples, 22579);
        EXPECT_EQ(audio.getChannelCount(), 1u);
        EXPECT_EQ(audio.getSampleRate(), 44100u);
        std::size_t position = 0;
        for (std::size_t i = 0; i < c.chunks.size(); ++i) {
            const ChunkResult got = pull(audio, position);
            EXPECT_EQ(got.more, c.chunks[i].more) << c.name << " chunk " << i;
            EXPECT_EQ(got.songSamples, c.chunks[i].songSamples) << c.name << " chunk " << i;
            EXPECT_EQ(got.zeros, c.chunks[i].zeros) << c.name << " chunk " << i;
            position += got.songSamples;
        }
        // the position is rewound once the song has ended
        EXPECT_EQ(synth.playPosition, 0) << c.name;
        EXPECT_EQ(synth.songLength, static_cast<std::int32_t>(c.songLength)) << c.name;
    }
}

TEST(Playback, FillChunkWorksWithAnyChunkSize)
{
    Synthesizer synth;
    holdSong(synth, 10);
    synth.selectSong(0);
    std::vector<std::int16_t> chunk(4);
    EXPECT_TRUE(synth.fillChunk(chunk));
    EXPECT_EQ(chunk, (std::vector<std::int16_t>{1, 2, 3, 4}));
    EXPECT_TRUE(synth.fillChunk(chunk));
    // Samples 5 to 8 have been passed over. The chunk is zeroed here, so the zeros expected after
    // 9 and 10 do not show whether fillChunk writes them itself.
    chunk.assign(4, 0);
    EXPECT_FALSE(synth.fillChunk(chunk));
    EXPECT_EQ(chunk, (std::vector<std::int16_t>{9, 10, 0, 0}));
    EXPECT_EQ(synth.playPosition, 0);
    // after the end the song starts over on the next call
    EXPECT_TRUE(synth.fillChunk(chunk));
    EXPECT_EQ(chunk, (std::vector<std::int16_t>{1, 2, 3, 4}));
}

TEST(Playback, SeekingChangesNothing)
{
    Synthesizer synth;
    holdSong(synth, 100000);
    synth.selectSong(0);
    TestAudio audio(&synth);
    pull(audio, 0);
    audio.onSeek(sf::seconds(0.0f));
    audio.onSeek(sf::seconds(1.5f));
    // Neither seek, not even the one to the start, has moved the position from the end of the
    // first chunk.
    EXPECT_EQ(synth.playPosition, static_cast<std::int32_t>(kChunk));
    EXPECT_EQ(pull(audio, kChunk).songSamples, kChunk);
}
