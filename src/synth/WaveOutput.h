#pragma once

#include <SFML/Audio/OutputSoundFile.hpp>

#include <cstdint>
#include <string>
#include <vector>

// A song as a 16-bit mono WAV file. Opening is separate from writing so that a bad path can be
// reported before a long render. Quiet: callers word the failure themselves.
bool openWaveOutput(sf::OutputSoundFile& file, const std::string& path, unsigned int sampleRate);
void writeWaveOutput(sf::OutputSoundFile& file, const std::vector<std::int16_t>& samples);
