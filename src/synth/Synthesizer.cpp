/*
 * Reads songs from a row file and a pattern file, renders them to 16-bit samples and copies these
 * out in chunks for playback. Loading appends to several parallel vectors, so one song index fits
 * them all; renderSongs then fills renderedSongs, from which selectSong picks the one fillChunk
 * plays. Rendering goes row by row in parallel steps, each channel writing float blocks that the
 * following step mixes. An oscillator's state carries over from tick to tick, so the rows of a
 * channel must be rendered in order. Problems met on the rendering threads are kept per channel
 * and logged between steps.
 */
#include "synth/Synthesizer.h"

#include "synth/ChannelRender.h"
#include "synth/LineReader.h"
#include "synth/ParallelSteps.h"
#include "synth/SampleConversion.h"
#include "synth/TulkNoiseOsc.h"
#include "synth/TulkSawOsc.h"
#include "synth/TulkSquareOsc.h"
#include "synth/TulkTriOsc.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <thread>

namespace {

// Frequencies of octave 4; the other octaves are derived by powers of two.
constexpr std::array<float, 12> kBaseFrequencies = {
    261.63f, 277.18f, 293.66f, 311.13f, 329.63f, 349.23f,
    369.99f, 392.0f, 415.3f, 440.0f, 466.16f, 493.88f,
};

struct FileCloser {
    // unique_ptr skips the deleter for a null pointer, so a failed fopen never reaches fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

std::string at(const std::string& path, int line)
{
    return path + ":" + std::to_string(line) + ": ";
}

// Mixes samples [from, to) of one rendered row: per sample, the blocks of the channels that
// played in its tick are added in channel order, starting from 0, then converted.
void mixRow(const std::vector<ChannelRender>& channels, std::size_t rowIndex, std::size_t from, std::size_t to,
            std::size_t samplesPerTick, std::int16_t* rowOut)
{
    while (from < to) {
        // A piece may begin or end inside a tick, so it is cut at tick borders: with 100 samples
        // per tick, 150 to 320 is mixed as 150-200, 200-300 and 300-320. With empty ticks from
        // equals to, and this division is not reached.
        const std::size_t tick = from / samplesPerTick;
        const std::size_t tickStart = tick * samplesPerTick;
        const std::size_t tickEnd = std::min(to, tickStart + samplesPerTick);
        std::array<const float*, Synthesizer::channelCount> sources{};
        std::size_t sourceCount = 0;
        for (const ChannelRender& channel : channels) {
            const ChannelRender::RowBlocks& blocks = channel.rowBlocks(rowIndex);
            if (blocks.played[tick] != 0) {
                sources[sourceCount++] = blocks.ticks[tick].data();
            }
        }
        for (std::size_t i = from - tickStart; i < tickEnd - tickStart; ++i) {
            float mix = 0.0f;
            for (std::size_t s = 0; s < sourceCount; ++s) {
                // Float addition rounds, so the result depends on the order of the terms; keeping
                // channel order makes the samples the same whichever thread mixes the piece.
                mix = sources[s][i] + mix;
            }
            rowOut[tickStart + i] = mixToSample(mix);
        }
        from = tickEnd;
    }
}

} // namespace

unsigned Synthesizer::defaultRenderThreads()
{
    // hardware_concurrency returns 0 when the number is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

Synthesizer::Synthesizer()
{
    fillNoteTable();
    // The index is the channel number, and the synthesizer owns these objects until its
    // destructor. Channels 1 and 4 need a saw each, because state, level and envelope settings
    // live in the generator and channels are rendered side by side.
    generators.assign(channelCount, nullptr);
    generators[0] = new TulkSquareOsc;
    generators[1] = new TulkSawOsc;
    generators[2] = new TulkTriOsc;
    generators[3] = new TulkNoiseOsc;
    generators[4] = new TulkSawOsc;
}

Synthesizer::~Synthesizer()
{
    for (TulkGenerator* generator : generators) {
        delete generator;
    }
}

void Synthesizer::fillNoteTable()
{
    std::size_t index = 0;
    for (int d = 4; d >= -4; --d) {
        // Octave 0 divides by 16, octave 4 by 1 and octave 8 by 1/16, which gives 9 x 12 = 108
        // entries at index note + 12 * octave. Note 9 has 440 Hz in octave 4 (index 57) and 220 Hz
        // in octave 3 (index 45).
        const double divisor = std::pow(2.0, static_cast<double>(d));
        for (float base : kBaseFrequencies) {
            noteTable[index++] = static_cast<float>(static_cast<double>(base) / divisor);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Reading

void Synthesizer::loadSong(const std::string& songPath, const std::string& patternPath)
{
    // Both files are opened before anything is stored, so a failure leaves the list of songs as it
    // was; loadAndRenderSong recognizes it by that.
    FileHandle songFile(std::fopen(songPath.c_str(), "r"));
    if (!songFile) {
        std::cerr << "Cannot open song file \"" << songPath << "\": " << std::strerror(errno)
                  << std::endl;
        return;
    }
    FileHandle patternFile(std::fopen(patternPath.c_str(), "r"));
    if (!patternFile) {
        std::cerr << "Cannot open pattern file \"" << patternPath << "\": " << std::strerror(errno)
                  << std::endl;
        return;
    }
    loadSong(songFile.get(), patternFile.get(), songPath, patternPath);
}

void Synthesizer::loadSong(std::FILE* songFile, std::FILE* patternFile,
                           const std::string& songName, const std::string& patternName)
{
    // Everything is read into locals first and appended together, which keeps the vectors in step.
    // It also means that songs.size() is the index of the song being read, as the problem keys in
    // readPatterns assume. The tempo is taken now, so a later change of songTempo affects only
    // songs loaded after it.
    SongSource source;
    source.songPath = songName;
    source.patternPath = patternName;
    SongPatterns songPatterns;
    SongRows rows;
    readPatterns(patternFile, songPatterns, source);
    readRows(songFile, rows, source);
    patterns.push_back(std::move(songPatterns));
    songs.push_back(std::move(rows));
    tempos.push_back(songTempo);
    songSources.push_back(std::move(source));
}

void Synthesizer::readPatterns(std::FILE* file, SongPatterns& songPatterns, SongSource& source)
{
    // One record persists through the whole file: each event line overwrites only the fields
    // it names and that parse, then a copy of the record is appended.
    PatternEvent record;
    int channel = 0;
    bool havePattern = false;  // false before the first usable pattern-start line
    LineReader reader(file);
    while (reader.next()) {
        const char kind = reader.text[0];
        if (kind == '/') {
            continue;
        }
        if (kind == '#') {
            // Without a number channel keeps its value, so the line starts another pattern on the
            // previous channel, or on channel 0 at the top of the file.
            std::sscanf(reader.text, "# %d\n", &channel);
            havePattern = channel >= 0 && channel < patternChannelLimit;
            if (!havePattern) {
                // With the line number in the key, each bad pattern-start line is reported
                // separately.
                problems.report({SongProblemLog::Kind::BadChannel, songs.size(), channel,
                                 static_cast<std::size_t>(reader.lineNumber)},
                                [&] {
                                    return at(source.patternPath, reader.lineNumber) + "there is no channel "
                                        + std::to_string(channel) + " (channels are 0 to "
                                        + std::to_string(patternChannelLimit - 1)
                                        + "); the events of this pattern are ignored";
                                });
                continue;
            }
            const auto index = static_cast<std::size_t>(channel);
            // The line tables grow together with the patterns, so the same indices work in both. A
            // first "# 3" also creates channels 0 to 2, without patterns.
            if (songPatterns.size() <= index) {
                songPatterns.resize(index + 1);
                source.patternStartLines.resize(index + 1);
                source.eventLines.resize(index + 1);
            }
            songPatterns[index].emplace_back();
            source.patternStartLines[index].push_back(reader.lineNumber);
            source.eventLines[index].emplace_back();
            continue;
        }
        if (kind == '%') {
            record.octave = PatternEvent::envelopeKind;
            // After "% 0.1 0.2", a line "% 0.5" gives attack 0.5 and still release 0.2.
            std::sscanf(reader.text, "%% %f %f\n", &record.attack, &record.release);
        } else if (kind == '!') {
            record.octave = PatternEvent::volumeKind;
            std::sscanf(reader.text, "! %f\n", &record.volume);
        } else {
            // A blank line gets here as well: after "5 4" it appends a second note 5 in octave 4.
            std::sscanf(reader.text, "%d %d\n", &record.note, &record.octave);
        }
        if (!havePattern) {
            // A valid channel without a pattern occurs only before the first '#' line; the fixed
            // key reports that once per song. After a bad channel number the events are dropped
            // silently, since the message for that line has already announced it.
            if (channel >= 0 && channel < patternChannelLimit) {
                problems.report({SongProblemLog::Kind::EventOutsidePattern, songs.size(), 0, 0}, [&] {
                    return at(source.patternPath, reader.lineNumber)
                        + "event before the first pattern-start line (\"# CHANNEL\"); "
                          "events outside a pattern are ignored";
                });
            }
            continue;
        }
        const auto index = static_cast<std::size_t>(channel);
        songPatterns[index].back().push_back(record);
        source.eventLines[index].back().push_back(reader.lineNumber);
    }
}

void Synthesizer::readRows(std::FILE* file, SongRows& rows, SongSource& source)
{
    LineReader reader(file);
    while (reader.next()) {
        if (reader.text[0] == '/') {
            continue;
        }
        // Zeroed for each line, so nothing carries over from the row before: "1 2" becomes 1 2 0 0
        // 0 0 0 0, and a blank line is a row of zeros that takes up playing time.
        Row row{};
        std::sscanf(reader.text, "%d %d %d %d %d %d %d %d\n", &row[0], &row[1], &row[2], &row[3],
                    &row[4], &row[5], &row[6], &row[7]);
        rows.push_back(row);
        source.rowLines.push_back(reader.lineNumber);
    }
}

// ---------------------------------------------------------------------------------------
// Rendering

void Synthesizer::renderSongs()
{
    // Results are appended, so an index into renderedSongs matches the one into songs only if this
    // runs once, after all loading.
    for (std::size_t song = 0; song < songs.size(); ++song) {
        renderSong(song);
    }
}

std::size_t Synthesizer::samplesPerTick(std::size_t song) const
{
    // A tick lasts 15 / tempo seconds: tempo 120 at 44100 samples per second gives 5512.5, cut to
    // 5512. A tempo that is zero, negative or NaN fails the range test and yields 0, which renders
    // the song as no samples at all.
    const double exactSamplesPerTick = 15.0 / static_cast<double>(tempos[song]) * static_cast<double>(sampleRate);
    if (exactSamplesPerTick >= 1.0 && exactSamplesPerTick < 1.0e7)
        return static_cast<std::size_t>(static_cast<std::int32_t>(exactSamplesPerTick));
    return 0;
}

void Synthesizer::renderSong(std::size_t song)
{
    const std::size_t tickSamples = samplesPerTick(song);

    const SongRows& rows = songs[song];
    std::size_t rowCount = rows.size();
    if (rowCount > maxRenderedRows) {
        // Rows count from 0, so the row at index maxRenderedRows is the first one left out, and
        // the message points there.
        problems.report({SongProblemLog::Kind::SongTooLong, song, 0, 0}, [&] {
            return rowLocation(song, maxRenderedRows) + "the song has " + std::to_string(rowCount)
                + " rows, more than the " + std::to_string(maxRenderedRows)
                + " that are rendered; the rows from here on are left out";
        });
        rowCount = maxRenderedRows;
    }

    // Sized in full before the threads start, so that the mixing tasks can write to their separate
    // ranges without a lock and nothing moves under them.
    std::vector<std::int16_t> samples(rowCount * ticksPerRow * tickSamples);
    std::vector<ChannelRender> channels;
    for (int channel = 0; channel < channelCount; ++channel) {
        // A missing generator leaves no entry, so a position in channels is not a channel number;
        // use ChannelRender::channel for that.
        if (TulkGenerator* generator = generators[static_cast<std::size_t>(channel)]) {
            channels.emplace_back(channel, generator, ticksPerRow, tickSamples);
        }
    }

    // Step n renders row n of every channel and mixes row n - 1, whose blocks are complete.
    const std::size_t mixPieces = std::max(1u, renderThreads) * 2;
    const std::size_t rowSamples = ticksPerRow * tickSamples;
    // The first channels.size() indices each render one channel, so a generator is used by one
    // thread at a time; the rest each mix a piece. Rows n and n - 1 are in use at once, so
    // rowBlocks must keep consecutive rows apart.
    const auto task = [&](std::size_t step, std::size_t index) {
        if (index < channels.size()) {
            if (step < rowCount) {
                renderChannelRow(song, step, channels[index]);
            }
            return;
        }
        if (step == 0) {
            return;
        }
        const std::size_t piece = index - channels.size();
        const std::size_t mixedRow = step - 1;
        // Each piece ends where the next begins, whatever the rounding: 10 samples in 4 pieces are
        // 0-2, 2-5, 5-7 and 7-10.
        mixRow(channels, mixedRow, rowSamples * piece / mixPieces, rowSamples * (piece + 1) / mixPieces,
               tickSamples, samples.data() + mixedRow * rowSamples);
    };
    // Runs while every thread waits, so the shared problem log needs no lock.
    const auto afterStep = [&](std::size_t step) {
        if (step < rowCount) {
            reportRowProblems(channels);
        }
    };
    // The extra step mixes the last row and renders nothing.
    runParallelSteps(renderThreads, rowCount + 1, channels.size() + mixPieces, task, afterStep);

    *songInfoOut << "Song size: " << samples.size() << " samples" << std::endl;
    *songInfoOut << "Song length: " << static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                 << " s" << std::endl;
    renderedSongs.push_back(std::move(samples));
}

void Synthesizer::renderChannelRow(std::size_t song, std::size_t rowIndex, ChannelRender& channel)
{
    ChannelRender::RowBlocks& blocks = channel.rowBlocks(rowIndex);
    // The offset counts the envelope and volume events passed so far; resetting it makes every row
    // play its pattern from the first event.
    channel.eventOffset = 0;
    for (int tick = 0; tick < ticksPerRow; ++tick) {
        channel.tick = tick;
        const auto t = static_cast<std::size_t>(tick);
        // mixRow reads a tick's block only when this flag is set, so a silent tick may leave its
        // block unwritten.
        blocks.played[t] = renderChannelTick(song, rowIndex, channel, blocks.ticks[t]) ? 1 : 0;
    }
}

// Plays one tick of one channel: applies the envelope and volume events that stand before
// the tick's note event, then the note event, then renders the oscillator's block. Returns
// whether the channel plays in this tick. A tick whose song data is broken is reported and
// left silent on that channel without touching the oscillator, as if the channel were not
// part of that tick.
bool Synthesizer::renderChannelTick(std::size_t song, std::size_t rowIndex, ChannelRender& channel,
                                    std::vector<float>& block)
{
    TulkGenerator* generator = channel.generator;
    if (songs[song][rowIndex][static_cast<std::size_t>(channel.channel)] == 0) {
        // Pattern number 0 is a rest. The oscillator stands still meanwhile, but a hold in a later
        // row then continues in the release phase instead of sustaining the old note.
        generator->state = EnvelopeState::Release;
        return false;
    }
    const Pattern* pattern = selectedPattern(song, rowIndex, channel);
    if (pattern == nullptr) {
        return false;
    }
    const PatternEvent* event = nullptr;
    // Envelope and volume events passed on the way take effect even if the tick then turns out
    // silent.
    if (!applyEnvelopeAndVolumeEvents(song, rowIndex, channel, *pattern, event)) {
        return false;
    }

    if (event->note == PatternEvent::noteOff) {
        generator->state = EnvelopeState::Release;
    } else if (event->note != PatternEvent::noteHold) {
        // Computed in 64 bits because both numbers come from the file and the product could
        // overflow 32. Only the sum is checked: note 9 in octave 4 gives 57, and note 12 in octave
        // 3 gives 48, the same entry as note 0 in octave 4.
        const std::int64_t noteIndex = static_cast<std::int64_t>(event->note) + 12 * static_cast<std::int64_t>(event->octave);
        if (noteIndex < 0 || noteIndex >= noteCount) {
            const int ch = channel.channel;
            const std::size_t patternIndex = patternIndexOf(song, rowIndex, ch);
            const std::size_t eventIndex = static_cast<std::size_t>(event - pattern->data());
            // Goes to the channel's own list, not to problems, because other channels may be
            // rendering on other threads.
            channel.report({SongProblemLog::Kind::BadNote, song, ch, patternIndex}, [&] {
                return eventLocation(song, ch, patternIndex, eventIndex) + "note " + std::to_string(event->note)
                    + " in octave " + std::to_string(event->octave)
                    + " is outside the note table (notes 0 to 11 in octaves 0 to 8); channel "
                    + std::to_string(ch) + " is silent for that tick (reported once per pattern)";
            });
            return false;
        }
        // The frequency is cut to whole hertz, so 261.63 becomes 261.
        generator->setFrequency(static_cast<std::int32_t>(noteTable[static_cast<std::size_t>(noteIndex)]));
        generator->state = EnvelopeState::Triggered;
        // Starting from zero makes each new note attack from silence, even over one still
        // sounding.
        generator->level = 0.0f;
    }

    generator->generate(block);
    return true;
}

std::size_t Synthesizer::patternIndexOf(std::size_t song, std::size_t rowIndex, int channel) const
{
    // Pattern numbers count from 1; 0 and below select the first pattern.
    const std::int32_t number = songs[song][rowIndex][static_cast<std::size_t>(channel)];
    // 3 gives index 2, while 1 and -4 give index 0. Testing before subtracting keeps the unsigned
    // result from wrapping. During rendering 0 does not get here, as renderChannelTick treats it
    // as a rest.
    return number <= 1 ? 0 : static_cast<std::size_t>(number) - 1;
}

const Synthesizer::Pattern* Synthesizer::selectedPattern(std::size_t song, std::size_t rowIndex,
                                                         ChannelRender& channel)
{
    const SongPatterns& channels = patterns[song];
    const int ch = channel.channel;
    const auto channelIndex = static_cast<std::size_t>(ch);
    const std::size_t patternIndex = patternIndexOf(song, rowIndex, ch);
    // The list reaches only to the highest channel the pattern file names; channels beyond it
    // count as having no patterns.
    const std::size_t available = channelIndex < channels.size() ? channels[channelIndex].size() : 0;
    if (patternIndex < available) {
        return &channels[channelIndex][patternIndex];
    }
    channel.report({SongProblemLog::Kind::MissingPattern, song, ch, patternIndex}, [&] {
        const std::string name = std::to_string(ch);
        return rowLocation(song, rowIndex) + "row " + std::to_string(rowIndex + 1)
            + ": channel " + name + " has no pattern " + std::to_string(patternIndex + 1) + " (it has "
            + std::to_string(available) + "); channel " + name + " is silent wherever a row asks for it";
    });
    return nullptr;
}

bool Synthesizer::applyEnvelopeAndVolumeEvents(std::size_t song, std::size_t rowIndex, ChannelRender& channel,
                                               const Pattern& pattern, const PatternEvent*& noteEvent)
{
    TulkGenerator& generator = *channel.generator;
    const int ch = channel.channel;
    const std::size_t patternIndex = patternIndexOf(song, rowIndex, ch);
    for (;;) {
        // With the events envelope, note, volume, note, tick 0 looks at index 0, raises the offset
        // to 1 and plays index 1; tick 1 looks at 1 + 1 = 2, raises the offset to 2 and plays
        // index 3.
        const std::size_t eventIndex = channel.eventOffset + static_cast<std::size_t>(channel.tick);
        if (eventIndex >= pattern.size()) {
            channel.report({SongProblemLog::Kind::ShortPattern, song, ch, patternIndex}, [&] {
                const auto notes = std::count_if(pattern.begin(), pattern.end(),
                                                 [](const PatternEvent& e) { return e.octave >= 0; });
                return patternLocation(song, ch, patternIndex) + "pattern " + std::to_string(patternIndex + 1)
                    + " of channel " + std::to_string(ch) + " has " + std::to_string(notes)
                    + " note events, but a pattern plays 16 (one per tick); channel " + std::to_string(ch)
                    + " is silent for the missing ticks (first in row " + std::to_string(rowIndex + 1) + ")";
            });
            return false;
        }
        const PatternEvent& event = pattern[eventIndex];
        if (event.octave >= 0) {
            noteEvent = &event;
            return true;
        }
        if (event.octave == PatternEvent::envelopeKind) {
            // Seconds become a sample count and then a change per sample: 0.5 s at 44100 is 22050
            // samples and a step of 1/22050. The settings stay until the next envelope event on
            // this channel.
            const float attackSamples = static_cast<float>(generator.sampleRate) * event.attack;
            const float releaseSamples = static_cast<float>(generator.sampleRate) * event.release;
            generator.attackSamples = attackSamples;
            generator.attackStep = 1.0f / attackSamples;
            generator.releaseStep = 1.0f / releaseSamples;
        } else if (event.octave == PatternEvent::volumeKind) {
            generator.volume = event.volume;
        } else {
            // The offset is not raised here, so the bad event uses up this tick and the next tick
            // goes on with the event after it.
            channel.report({SongProblemLog::Kind::BadOctave, song, ch, patternIndex}, [&] {
                return eventLocation(song, ch, patternIndex, eventIndex) + "octave "
                    + std::to_string(event.octave)
                    + " is neither a note octave (0 to 8) nor -1 (envelope) nor -2 (volume); channel "
                    + std::to_string(ch) + " is silent for that tick (reported once per pattern)";
            });
            return false;
        }
        ++channel.eventOffset;
    }
}

// Reports the problems the channels met in the row just rendered, tick by tick and within a
// tick by channel, as rendering them one after the other would have met them.
void Synthesizer::reportRowProblems(std::vector<ChannelRender>& channels)
{
    // Merges the channels' lists with one cursor each. This relies on each list being in tick
    // order, which holds because renderChannelRow plays the ticks in ascending order.
    std::array<std::size_t, channelCount> next{};
    for (int tick = 0; tick < ticksPerRow; ++tick) {
        for (std::size_t c = 0; c < channels.size(); ++c) {
            std::vector<ChannelRender::Problem>& found = channels[c].problems;
            for (; next[c] < found.size() && found[next[c]].tick == tick; ++next[c]) {
                ChannelRender::Problem& problem = found[next[c]];
                // Moving the text out is fine, as the lists are emptied below.
                problems.report(problem.key, [&] { return std::move(problem.message); });
            }
        }
    }
    for (ChannelRender& channel : channels) {
        channel.problems.clear();
    }
}

// Song data built in memory rather than read from files has no lines to point at.
std::string Synthesizer::patternLocation(std::size_t song, int channel, std::size_t patternIndex) const
{
    const auto ch = static_cast<std::size_t>(channel);
    // Each level is checked before it is indexed; without a recorded line the message begins with
    // the song's number, counted from 1.
    if (song < songSources.size() && ch < songSources[song].patternStartLines.size()
        && patternIndex < songSources[song].patternStartLines[ch].size()) {
        return at(songSources[song].patternPath, songSources[song].patternStartLines[ch][patternIndex]);
    }
    return "song " + std::to_string(song + 1) + ": ";
}

std::string Synthesizer::eventLocation(std::size_t song, int channel, std::size_t patternIndex,
                                       std::size_t eventIndex) const
{
    const auto ch = static_cast<std::size_t>(channel);
    if (song < songSources.size() && ch < songSources[song].eventLines.size()
        && patternIndex < songSources[song].eventLines[ch].size()
        && eventIndex < songSources[song].eventLines[ch][patternIndex].size()) {
        return at(songSources[song].patternPath, songSources[song].eventLines[ch][patternIndex][eventIndex]);
    }
    return "song " + std::to_string(song + 1) + ": ";
}

std::string Synthesizer::rowLocation(std::size_t song, std::size_t rowIndex) const
{
    if (song < songSources.size() && rowIndex < songSources[song].rowLines.size()) {
        return at(songSources[song].songPath, songSources[song].rowLines[rowIndex]);
    }
    return "song " + std::to_string(song + 1) + ": ";
}

// ---------------------------------------------------------------------------------------
// Playback

void Synthesizer::selectSong(std::int32_t index)
{
    // An index without a rendered song is ignored, and the current one plays on from where it was.
    if (index < 0 || static_cast<std::size_t>(index) >= renderedSongs.size()) {
        return;
    }
    currentSong = index;
    playPosition = 0;
    songLength = static_cast<std::int32_t>(renderedSongs[static_cast<std::size_t>(index)].size());
}

bool Synthesizer::fillChunk(std::vector<std::int16_t>& chunk)
{
    if (currentSong == -1) {
        std::fill(chunk.begin(), chunk.end(), std::int16_t{0});
        return false;
    }
    const std::vector<std::int16_t>& song = renderedSongs[static_cast<std::size_t>(currentSong)];
    for (std::size_t i = 0; i < chunk.size(); ++i) {
        // The end is noticed only when a further sample is wanted. With chunks of 4, a 10-sample
        // song returns true, true, then false with 2 samples and 2 zeros; an 8-sample song returns
        // true, true, then false with zeros only. The position is rewound, so the next call starts
        // the song again.
        if (playPosition >= songLength) {
            std::fill(chunk.begin() + static_cast<std::ptrdiff_t>(i), chunk.end(), std::int16_t{0});
            playPosition = 0;
            songLength = static_cast<std::int32_t>(song.size());
            return false;
        }
        chunk[i] = song[static_cast<std::size_t>(playPosition)];
        ++playPosition;
    }
    return true;
}
