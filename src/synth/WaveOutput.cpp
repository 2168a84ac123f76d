#include "synth/WaveOutput.h"

#include <SFML/System/Err.hpp>

#include <sstream>

bool openWaveOutput(sf::OutputSoundFile& file, const std::string& path, unsigned int sampleRate)
{
    std::ostringstream libraryMessage;  // the library's own wording is replaced by the caller's
    std::streambuf* savedErr = sf::err().rdbuf(libraryMessage.rdbuf());
    const bool opened = file.openFromFile(path, sampleRate, 1);
    sf::err().rdbuf(savedErr);
    return opened;
}

void writeWaveOutput(sf::OutputSoundFile& file, const std::vector<std::int16_t>& samples)
{
    file.write(samples.data(), samples.size());
}
