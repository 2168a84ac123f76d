#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// What OpenAL's wave backend recorded of a run of the demo, against the soundtrack it should
// have played.

// The configuration that makes OpenAL record exactly what is played, mono, 16 bits, undithered,
// into `recording`, for ALSOFT_CONF. ALSOFT_DRIVERS, when set, overrides its choice of backend.
std::string waveBackendConfiguration(const std::filesystem::path& recording);

// A 16-bit mono 44.1 kHz PCM WAV file as the wave backend writes it. `complete` says whether the
// header's sizes were filled in when the file was closed and agree with the file's length.
struct WaveRecording {
    bool complete = false;
    std::string problem;
    std::vector<std::int16_t> samples;
};

WaveRecording readWave(const std::filesystem::path& path);

// How many samples of `song` the recording holds unchanged after its leading silence, whether
// everything after the song's end is silence, and whether everything after the unchanged part
// is silence (a stream stopped early leaves the device writing silent periods until it closes).
struct SoundtrackComparison {
    std::size_t leadingSilence = 0;
    std::size_t matching = 0;
    std::size_t compared = 0;
    bool silentAfterSong = true;
    bool silentAfterMatch = true;
};

SoundtrackComparison compareWithSong(const std::vector<std::int16_t>& recorded, const std::vector<std::int16_t>& song);

// The demo's soundtrack as its synthesizer renders it from res/, rendered once per process.
const std::vector<std::int16_t>& demoSoundtrack();

// The lines the demo prints for `song` before its first frame.
std::vector<std::string> songLines(const std::vector<std::int16_t>& song);

// The lines of `err` other than the window library's note that this X server cannot switch
// vertical sync, which every window here prints.
std::vector<std::string> unexpectedErrorLines(const std::string& err);
