// Rendering speed of the synthesizer: samples per second and the multiple of real time. The
// renderer runs on several threads, so the times and rates are wall-clock times.
#include "show/DataFiles.h"
#include "synth/Synthesizer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// A fixed 48-row song in which all five voices play all the time: new notes, holds and
// note-offs on every channel, envelope and volume changes between them.
struct GeneratedSong {
    std::string patterns;
    std::string rows;
};

GeneratedSong generateSong()
{
    GeneratedSong song;
    std::ostringstream pat;
    for (int channel = 0; channel < 5; ++channel) {
        for (int p = 0; p < 4; ++p) {
            pat << "# " << channel << "\n";
            pat << "% " << 0.002 * (p + 1) << " " << 0.05 * (channel + 1) << "\n";
            pat << "! " << (channel == 3 ? 0.004 : 0.15) << "\n";
            for (int tick = 0; tick < 16; ++tick) {
                if (tick % 4 == 3) {
                    pat << "-1 0\n";
                } else if (tick % 4 == 1) {
                    pat << "-2 0\n";
                } else {
                    pat << (channel * 3 + p * 5 + tick) % 12 << " " << 2 + (channel + p) % 4 << "\n";
                }
                if (tick == 8) {
                    pat << "! " << (channel == 3 ? 0.006 : 0.2) << "\n";
                }
            }
        }
    }
    song.patterns = pat.str();
    std::ostringstream sng;
    for (int row = 0; row < 48; ++row) {
        for (int channel = 0; channel < 5; ++channel) {
            sng << (row + channel) % 4 + 1 << " ";
        }
        sng << "0 0 0\n";
    }
    song.rows = sng.str();
    return song;
}

void loadFromText(Synthesizer& synth, std::string songText, std::string patternText)
{
    std::FILE* songFile = fmemopen(songText.data(), songText.size(), "r");
    std::FILE* patternFile = fmemopen(patternText.data(), patternText.size(), "r");
    synth.loadSong(songFile, patternFile, "generated.sng", "generated.pat");
    std::fclose(songFile);
    std::fclose(patternFile);
}

std::string readFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return file ? text.str() : std::string();
}

void renderAndCount(benchmark::State& state, const std::string& songText, const std::string& patternText)
{
    std::ostringstream discarded;
    std::streambuf* savedOut = std::cout.rdbuf(discarded.rdbuf());
    std::size_t samples = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Synthesizer synth;  // fresh oscillators and an empty buffer list every time
        loadFromText(synth, songText, patternText);
        state.ResumeTiming();
        synth.renderSongs();
        samples += synth.renderedSongs.at(0).size();
        benchmark::DoNotOptimize(synth.renderedSongs.data());
    }
    std::cout.rdbuf(savedOut);
    const double total = static_cast<double>(samples);
    state.counters["samples/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    state.counters["xRealTime"] = benchmark::Counter(total / 44100.0, benchmark::Counter::kIsRate);
}

void BM_RenderSong(benchmark::State& state)
{
    static const GeneratedSong song = generateSong();
    renderAndCount(state, song.rows, song.patterns);
}
BENCHMARK(BM_RenderSong)->Unit(benchmark::kMillisecond)->UseRealTime();

// The demo's own soundtrack, found as the demo finds it.
void BM_RenderDemoSong(benchmark::State& state)
{
    std::string rows;
    std::string patterns;
    try {
        rows = readFile(dataFilePath("res/korvane.sng").c_str());
        patterns = readFile(dataFilePath("res/korvane.pat").c_str());
    } catch (const DataFileMissing& missing) {
        state.SkipWithError(missing.what());
        return;
    }
    renderAndCount(state, rows, patterns);
}
BENCHMARK(BM_RenderDemoSong)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
