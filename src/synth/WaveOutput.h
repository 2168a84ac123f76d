#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A 16-bit mono WAV file being written: a canonical 44-byte header, then the samples, each
// write in one piece (a song is millions of samples). The header's sizes are completed when the
// file is closed, on destruction.
class WaveOutput {
public:
    WaveOutput() = default;
    ~WaveOutput();
    WaveOutput(const WaveOutput&) = delete;
    WaveOutput& operator=(const WaveOutput&) = delete;

    bool isOpen() const { return file != nullptr; }

private:
    friend bool openWaveOutput(WaveOutput& output, const std::string& path, unsigned int sampleRate);
    friend void writeWaveOutput(WaveOutput& output, const std::vector<std::int16_t>& samples);

    void close();

    std::FILE* file = nullptr;
    std::uint32_t dataBytes = 0;
};

// Opening is separate from writing so that a bad path can be reported before a long render.
// The path must end in ".wav" (in any case). Quiet: callers word the failure themselves.
bool openWaveOutput(WaveOutput& output, const std::string& path, unsigned int sampleRate);
void writeWaveOutput(WaveOutput& output, const std::vector<std::int16_t>& samples);
