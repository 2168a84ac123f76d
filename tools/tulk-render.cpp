// tulk-render SONG.sng PATTERNS.pat [OUT.wav]
// tulk-render --check SONG.sng PATTERNS.pat
// Renders a song with the demo's synthesizer. With OUT.wav the first song is written as a
// 16-bit mono 44100 Hz WAV file; without it the song is played on the sound device. --check
// only reads the files and tells where they rely on the reader's surprising ways.
#include "synth/SongRender.h"
#include "synth/SoundDevice.h"
#include "synth/SongSurprises.h"
#include "synth/Synthesizer.h"
#include "synth/TulkAudio.h"
#include "synth/WaveOutput.h"

#include <SFML/System/Sleep.hpp>

#include <iostream>

namespace {

// Opens the output before rendering, so that a bad path is reported before a long render.
bool openOutput(WaveOutput& file, const std::string& path, unsigned int sampleRate)
{
    const bool opened = openWaveOutput(file, path, sampleRate);
    if (!opened) {
        std::cerr << "tulk-render: cannot write \"" << path
                  << "\" (it must be a .wav file in a writable folder)" << std::endl;
    }
    return opened;
}

bool soundOutputReady()
{
    const bool available = soundOutputAvailable();
    if (!available) {
        std::cerr << "tulk-render: no sound output device could be opened; give an output file "
                     "to write the song instead"
                  << std::endl;
    }
    return available;
}

int playToTheEnd(Synthesizer& synthesizer)
{
    TulkAudio audio(&synthesizer);
    synthesizer.selectSong(0);
    audio.play();
    while (audio.getStatus() == sf::SoundSource::Playing) {
        sf::sleep(sf::milliseconds(20));
    }
    return 0;
}

// The reader's own messages and the warnings; 0 when there are none.
int check(const std::string& songPath, const std::string& patternPath)
{
    Synthesizer synthesizer;
    synthesizer.loadSong(songPath, patternPath);
    if (synthesizer.songs.empty())
        return 1;  // loadSong has said which file could not be read
    const std::vector<std::string> warnings = songSurprises(songPath, patternPath);
    for (const std::string& warning : warnings)
        std::cerr << warning << "\n";
    std::cerr << std::flush;
    return warnings.empty() && synthesizer.problems.reportedKeys.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool checkOnly = argc > 1 && std::string(argv[1]) == "--check";
    if (checkOnly && argc == 4)
        return check(argv[2], argv[3]);
    if (checkOnly || (argc != 3 && argc != 4)) {
        std::cerr << "usage: tulk-render SONG.sng PATTERNS.pat [OUT.wav]\n"
                     "  Renders the song; writes it to OUT.wav (16-bit mono, 44100 Hz), or plays it without one.\n"
                     "  tulk-render --check SONG.sng PATTERNS.pat: FILE:LINE warnings where the files rely on the reader's surprises."
                  << std::endl;
        return 2;
    }
    const bool writeFile = argc == 4;
    Synthesizer synthesizer;
    WaveOutput output;
    // Once the song is read, and before the long render, the output must be ready.
    bool outputReady = false;
    const auto prepareOutput = [&] {
        outputReady = writeFile ? openOutput(output, argv[3], static_cast<unsigned int>(synthesizer.sampleRate))
                                : soundOutputReady();
        return outputReady;
    };
    if (!loadAndRenderSong(synthesizer, {argv[1], argv[2]}, prepareOutput)) {
        // Nothing more to say when a file could not be read (the reader has named it) or the
        // output is not there (prepareOutput has said so).
        if (outputReady)
            std::cerr << "tulk-render: no song was rendered" << std::endl;
        return 1;
    }
    if (!writeFile) {
        return playToTheEnd(synthesizer);
    }
    writeWaveOutput(output, synthesizer.renderedSongs.front());
    return 0;
}
