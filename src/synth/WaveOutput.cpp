/*
 * Writes 16-bit mono samples to a WAV file whose length is not known in advance. Opening writes a
 * header with both sizes 0, each write appends samples and adds to the byte count, and closing
 * seeks back to put the final sizes in. Without that close the header would still describe an
 * empty file.
 */
#include "synth/WaveOutput.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <filesystem>

namespace {

constexpr std::uint32_t headerBytes = 44;

// Stores the lowest byte first whatever the host's byte order: 44100 in 2 bytes becomes 0x44,
// 0xAC.
void putLittleEndian(std::uint8_t* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// RIFF header of a PCM file, 1 channel, 16 bits; the two sizes are filled in on close.
std::array<std::uint8_t, headerBytes> waveHeader(unsigned int sampleRate)
{
    std::array<std::uint8_t, headerBytes> header{};
    const auto text = [&](std::size_t at, const char* fourCharacters) {
        std::copy(fourCharacters, fourCharacters + 4, header.begin() + static_cast<std::ptrdiff_t>(at));
    };
    text(0, "RIFF");
    text(8, "WAVE");
    text(12, "fmt ");
    putLittleEndian(&header[16], 16, 4);              // format chunk size
    putLittleEndian(&header[20], 1, 2);               // PCM
    putLittleEndian(&header[22], 1, 2);               // channels
    putLittleEndian(&header[24], sampleRate, 4);
    putLittleEndian(&header[28], sampleRate * 2, 4);  // bytes per second
    putLittleEndian(&header[32], 2, 2);               // bytes per frame
    putLittleEndian(&header[34], 16, 2);              // bits per sample
    text(36, "data");
    return header;
}

bool hasWaveExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".wav";
}

} // namespace

WaveOutput::~WaveOutput()
{
    close();
}

void WaveOutput::close()
{
    if (file == nullptr) {
        return;
    }
    std::array<std::uint8_t, 4> size{};
    // The RIFF size leaves out its own tag and size field, 8 bytes: 1000 data bytes give 1036.
    putLittleEndian(size.data(), headerBytes - 8 + dataBytes, 4);
    std::fseek(file, 4, SEEK_SET);
    std::fwrite(size.data(), 1, size.size(), file);
    putLittleEndian(size.data(), dataBytes, 4);
    std::fseek(file, 40, SEEK_SET);
    std::fwrite(size.data(), 1, size.size(), file);
    std::fclose(file);
    // Marks the output closed, so the destructor or a later open does not close the file twice.
    file = nullptr;
}

bool openWaveOutput(WaveOutput& output, const std::string& path, unsigned int sampleRate)
{
    // Finishes any earlier file first, even if the new path is then rejected.
    output.close();
    if (!hasWaveExtension(path)) {
        return false;
    }
    output.file = std::fopen(path.c_str(), "wb");
    if (output.file == nullptr) {
        return false;
    }
    output.dataBytes = 0;
    const auto header = waveHeader(sampleRate);
    return std::fwrite(header.data(), 1, header.size(), output.file) == header.size();
}

void writeWaveOutput(WaveOutput& output, const std::vector<std::int16_t>& samples)
{
    static_assert(std::endian::native == std::endian::little, "WAV samples are little-endian");
    if (output.file == nullptr || samples.empty()) {
        return;  // an empty vector's data may be null, which fwrite must not get
    }
    const std::size_t written = std::fwrite(samples.data(), sizeof(std::int16_t), samples.size(), output.file);
    // Counts what fwrite accepted, not what was asked, so a short write does not inflate the
    // header's sizes.
    output.dataBytes += static_cast<std::uint32_t>(written * sizeof(std::int16_t));
}
