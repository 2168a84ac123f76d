#pragma once

#include "studio/MasterClock.h"
#include "studio/SeekableAudio.h"
#include "synth/Synthesizer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The studio's music: the song rendered from its two files as the demo renders it, and, when a
// sound device is there, a stream that plays it from any position. Without a stream the clock
// methods do nothing and playing() is false.
class Soundtrack : public ClockSound {
public:
    Soundtrack(std::string songPath, std::string patternPath, bool withStream);
    ~Soundtrack() override;
    Soundtrack(const Soundtrack&) = delete;
    Soundtrack& operator=(const Soundtrack&) = delete;

    // Reads and renders both files again (the reader reports bad data as FILE:LINE messages and
    // the renderer prints the song's size and length). On success the new song replaces the old
    // one: a playing stream goes on with it from the very sample it had reached, without a
    // pause; a stream that does not play is left stopped for the caller to place (moveTo,
    // playFrom). When no song could be made (a file cannot be opened), the old song stays and
    // false is returned.
    bool reload();
    // Reads from other files from now on (the next reload reads them).
    void useFiles(std::string songFile, std::string patternFile);
    // Where the stream was last started, for tests.
    std::int64_t lastStart() const { return startedAt; }

    bool hasStream() const { return stream.has_value(); }
    const std::string& songFile() const { return songPath; }
    const std::string& patternFile() const { return patternPath; }
    const Synthesizer& synthesizer() const { return *song; }
    // What the reader and the renderer found wrong in the song in use (a malformed line, a row
    // asking for a pattern that is not there), one line each; the song plays as they say.
    const std::vector<std::string>& problems() const { return songProblems; }
    // The synthesizer the stream takes its samples from; null without a stream.
    const Synthesizer* streamSource() const { return stream ? stream->synthesizer : nullptr; }
    // The song row heard at `frame` (counted from 0), and the number of rows.
    int rowAtFrame(int frame) const;
    int rowCount() const;
    // The first frame at or after the start of `row`.
    int firstFrameOfRow(int row) const;
    // The length of a row and of a tick in samples, at the song's first tempo; 0 without tempo.
    std::int64_t samplesPerRow() const;
    std::int64_t samplesPerTick() const;

    void playFrom(std::int64_t microseconds) override;
    void stop() override;
    bool playing() const override;
    std::int64_t playedMicroseconds() const override;

    // Moves the stream's position without playing (so that it waits where the studio stands).
    void moveTo(std::int64_t microseconds);

private:
    // Renders the song; the reader's and renderer's complaints go to standard error and into
    // `problems`, one line each.
    static std::unique_ptr<Synthesizer> render(const std::string& songPath, const std::string& patternPath,
                                               std::vector<std::string>& problems);

    std::string songPath;
    std::string patternPath;
    std::vector<std::string> songProblems;
    std::unique_ptr<Synthesizer> song;
    std::int64_t startedAt = -1;
    std::optional<SeekableAudio> stream;  // declared after the song: destroyed before it
};
