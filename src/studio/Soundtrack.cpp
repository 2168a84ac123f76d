/*
 * Renders the song into a synthesizer of its own and lets the optional stream read from it through
 * a plain pointer. A reload renders a second synthesizer beside the first, points the stream at it
 * and only then drops the old one. The row and tick methods convert between frames and samples
 * with the tempo of the song in use.
 */
#include "studio/Soundtrack.h"

#include "studio/FrameTimeline.h"
#include "synth/SongRender.h"

#include <iostream>
#include <sstream>
#include <utility>

// `this->` picks the members, since the parameters of the same name have been moved from.
// songProblems is declared before song, so it exists when render() fills it.
Soundtrack::Soundtrack(std::string songPath, std::string patternPath, bool withStream)
    : songPath(std::move(songPath)), patternPath(std::move(patternPath)),
      song(render(this->songPath, this->patternPath, songProblems))
{
    if (withStream)
        stream.emplace(song.get());
}

Soundtrack::~Soundtrack() = default;

std::unique_ptr<Synthesizer> Soundtrack::render(const std::string& songPath, const std::string& patternPath,
                                                std::vector<std::string>& problems)
{
    auto synthesizer = std::make_unique<Synthesizer>();
    std::ostringstream lines;
    synthesizer->problems.out = &lines;
    loadAndRenderSong(*synthesizer, {songPath, patternPath});
    // Set back before `lines` goes out of scope, because the synthesizer outlives it.
    synthesizer->problems.out = &std::cerr;
    std::cerr << lines.str() << std::flush;
    problems.clear();
    std::istringstream text(lines.str());
    for (std::string line; std::getline(text, line);)
        if (!line.empty())
            problems.push_back(line);
    synthesizer->selectSong(0);
    return synthesizer;
}

bool Soundtrack::reload()
{
    std::vector<std::string> freshProblems;
    std::unique_ptr<Synthesizer> fresh = render(songPath, patternPath, freshProblems);
    // Returns before any member has changed, so the old song keeps its problems list too.
    if (fresh->renderedSongs.empty())
        return false;
    songProblems = std::move(freshProblems);
    if (playing()) {
        stream->handOver(fresh.get());
    } else if (stream) {
        // A stream that is not playing is stopped first, so its thread is not reading when the
        // pointer changes without the lock handOver() takes.
        stream->stop();
        stream->synthesizer = fresh.get();
    }
    // Destroys the old synthesizer, so this must come after the stream has been given the new one.
    song = std::move(fresh);
    return true;
}

void Soundtrack::useFiles(std::string songFile, std::string patternFile)
{
    songPath = std::move(songFile);
    patternPath = std::move(patternFile);
}

std::int64_t Soundtrack::samplesPerTick() const
{
    return song->tempos.empty() ? 0 : static_cast<std::int64_t>(song->samplesPerTick(0));
}

std::int64_t Soundtrack::samplesPerRow() const
{
    return samplesPerTick() * Synthesizer::ticksPerRow;
}

int Soundtrack::rowAtFrame(int frame) const
{
    const std::int64_t rowSamples = samplesPerRow();
    return rowSamples > 0 ? static_cast<int>(static_cast<std::int64_t>(frame) * samplesPerFrame / rowSamples) : 0;
}

// Rounds up where rowAtFrame() rounds down: with 800 samples a frame and rows of 1000, row 1
// starts at frame 2, and frame 1 still belongs to row 0.
int Soundtrack::firstFrameOfRow(int row) const
{
    const std::int64_t rowSamples = samplesPerRow() * row;
    return static_cast<int>((rowSamples + samplesPerFrame - 1) / samplesPerFrame);
}

int Soundtrack::rowCount() const
{
    return song->songs.empty() ? 0 : static_cast<int>(song->songs[0].size());
}

// Without a stream lastStart() keeps its value as well.
void Soundtrack::playFrom(std::int64_t microseconds)
{
    if (!stream)
        return;
    moveTo(microseconds);
    startedAt = microseconds;
    stream->play();
}

void Soundtrack::stop()
{
    if (stream)
        stream->stop();
}

void Soundtrack::moveTo(std::int64_t microseconds)
{
    if (!stream)
        return;
    // Stopped first, so that the seek only positions the stream and play() starts it afresh.
    stream->stop();
    stream->setPlayingOffset(sf::microseconds(microseconds));
}

bool Soundtrack::playing() const
{
    return stream && stream->getStatus() == sf::SoundSource::Playing;
}

std::int64_t Soundtrack::playedMicroseconds() const
{
    return stream ? stream->getPlayingOffset().asMicroseconds() : 0;
}
