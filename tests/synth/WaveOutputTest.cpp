/*
 * Writes WAV files through openWaveOutput and writeWaveOutput, then checks them twice: byte by
 * byte against the expected header and samples, and by decoding them with SFML as an independent
 * reader. A second test checks which paths can be opened at all. Files go into a SongFolder made
 * by each test, so the tests share nothing.
 */
#include "SongFolder.h"

#include "synth/WaveOutput.h"

#include <SFML/Audio/InputSoundFile.hpp>

#include <gtest/gtest.h>

namespace {

std::string readBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that could not be opened gives an empty string, which the size assertion in the test
    // then catches.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t littleEndianAt(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // Goes from the highest byte down, so 08 00 00 00 gives 8. The cast stops a byte such as
        // 0xff from being sign-extended where char is signed.
        value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
    }
    return value;
}

} // namespace

TEST(WaveOutput, WritesTheCanonicalHeaderThenTheSamplesOfEveryWrite)
{
    SongFolder files;
    const std::string path = (files.folder() / "out.wav").string();
    {
        // The inner scope destroys the output before the file is read back, since nothing here
        // closes it explicitly.
        WaveOutput output;
        ASSERT_TRUE(openWaveOutput(output, path, 44100));
        writeWaveOutput(output, {1, -2, 32767});
        writeWaveOutput(output, {});
        writeWaveOutput(output, {-32768});
    }
    const std::string bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 44u + 8u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(littleEndianAt(bytes, 4), 36u + 8u);  // everything after this field
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(littleEndianAt(bytes, 40), 8u);
    // The explicit length 8 keeps the zero bytes, at which a plain literal would end. In
    // little-endian pairs, -2 is fe ff and -32768 is 00 80.
    EXPECT_EQ(bytes.substr(44), std::string("\x01\x00\xfe\xff\xff\x7f\x00\x80", 8));

    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromFile(path));
    EXPECT_EQ(file.getChannelCount(), 1u);
    EXPECT_EQ(file.getSampleRate(), 44100u);
    std::vector<std::int16_t> samples(file.getSampleCount());
    EXPECT_EQ(file.read(samples.data(), samples.size()), 4u);
    EXPECT_EQ(samples, (std::vector<std::int16_t>{1, -2, 32767, -32768}));
}

TEST(WaveOutput, OpensOnlyWavPathsInWritableFolders)
{
    SongFolder files;
    const struct {
        std::string name;
        bool opens;
    } cases[] = {
        {"song.wav", true},
        {"SONG.WAV", true},
        {"song.ogg", false},
        {"song", false},
        {"no/such/folder/song.wav", false},
    };
    for (const auto& c : cases) {
        WaveOutput output;
        EXPECT_EQ(openWaveOutput(output, (files.folder() / c.name).string(), 44100), c.opens) << c.name;
        // The object's own state has to agree with the returned result, also after a refusal.
        EXPECT_EQ(output.isOpen(), c.opens) << c.name;
    }
}
