/*
 * Writes the OpenAL settings for a recording, parses the WAV file that comes of them and measures
 * how far its samples follow the demo's song. readWave hands over samples only when the header's
 * sizes and format fit. compareWithSong then lines up the first non-zero sample on both sides and
 * counts equal samples from the start of the song. The remaining functions supply the song and
 * sort out the text the demo prints.
 */
#include "support/WaveRecording.h"

#include "support/ProgramRun.h"
#include "synth/Synthesizer.h"

#include <algorithm>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t sampleRate = 44100;

// Builds the value from the highest byte down, so the machine's own byte order does not matter: 44
// AC 00 00 gives 0xAC44 = 44100. The cast to unsigned char keeps bytes above 7F from being
// sign-extended. The caller makes sure that four bytes are there.
std::uint32_t le32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint16_t le16(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Gives the vector's size when all samples are zero.
std::size_t firstSound(const std::vector<std::int16_t>& samples)
{
    const auto found = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
    return static_cast<std::size_t>(found - samples.begin());
}

}  // namespace

std::string waveBackendConfiguration(const fs::path& recording)
{
    // Rate, channels and sample type must stay in step with the format check in readWave, which
    // rejects anything else.
    return "[general]\ndrivers=wave\nfrequency=44100\nchannels=mono\nsample-type=int16\ndither=false\n"
           "output-limiter=false\nperiod_size=1024\nperiods=3\n[wave]\nfile=" +
           recording.string() + "\n";
}

WaveRecording readWave(const fs::path& path)
{
    WaveRecording wave;
    const std::string bytes = readFile(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        wave.problem = "not a WAV file (" + std::to_string(bytes.size()) + " bytes)";
        return wave;
    }
    // The RIFF size leaves out its own field and the id before it, so a file of 1044 bytes must
    // say 1036. A header whose size was not filled in stops here.
    if (le32(bytes, 4) != bytes.size() - 8) {
        wave.problem = "RIFF size " + std::to_string(le32(bytes, 4)) + " for a file of " +
                       std::to_string(bytes.size()) + " bytes";
        return wave;
    }
    std::size_t at = 12;
    bool formatSeen = false;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = le32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            const int channels = le16(bytes, body + 2);
            const std::uint32_t rate = le32(bytes, body + 4);
            const int bits = le16(bytes, body + 14);
            if (channels != 1 || rate != sampleRate || bits != 16) {
                wave.problem = "format " + std::to_string(channels) + " channels, " + std::to_string(rate) +
                               " Hz, " + std::to_string(bits) + " bits";
                return wave;
            }
            formatSeen = true;
        } else if (id == "data") {
            // The data chunk has to follow the format chunk and end exactly where the file ends; a
            // chunk after it is reported as a problem.
            if (!formatSeen || body + size != bytes.size()) {
                wave.problem = "data chunk of " + std::to_string(size) + " bytes at " + std::to_string(body) +
                               " in a file of " + std::to_string(bytes.size());
                return wave;
            }
            wave.samples.resize(size / 2);
            for (std::size_t i = 0; i < wave.samples.size(); ++i)
                wave.samples[i] = static_cast<std::int16_t>(le16(bytes, body + 2 * i));
            wave.complete = true;
            return wave;
        }
        // Chunks start at even offsets: a body of 5 bytes at 20 ends at 25, and the next chunk
        // begins at 26.
        at = body + size + (size & 1);
    }
    wave.problem = "no data chunk";
    return wave;
}

SoundtrackComparison compareWithSong(const std::vector<std::int16_t>& recorded, const std::vector<std::int16_t>& song)
{
    SoundtrackComparison result;
    const std::size_t songStart = firstSound(song);
    const std::size_t recordStart = firstSound(recorded);
    // A silent recording, or one that sounds sooner than the song itself could, has no alignment
    // and returns with nothing compared.
    if (recordStart == recorded.size() || recordStart < songStart)
        return result;
    // Zeros at the start of the song are not counted as leading silence: a first sound at 10 in
    // the song and at 1034 in the recording gives 1024.
    result.leadingSilence = recordStart - songStart;
    const std::size_t available = recorded.size() - result.leadingSilence;
    result.compared = std::min(available, song.size());
    while (result.matching < result.compared &&
           recorded[result.leadingSilence + result.matching] == song[result.matching])
        ++result.matching;
    // A recording that ends before the song does skips this loop and leaves the flag true.
    for (std::size_t i = result.leadingSilence + song.size(); i < recorded.size(); ++i)
        result.silentAfterSong = result.silentAfterSong && recorded[i] == 0;
    for (std::size_t i = result.leadingSilence + result.matching; i < recorded.size(); ++i)
        result.silentAfterMatch = result.silentAfterMatch && recorded[i] == 0;
    return result;
}

const std::vector<std::int16_t>& demoSoundtrack()
{
    // Rendered on the first call, which must come while the working directory holds res/. An empty
    // result is kept for the process too.
    static const std::vector<std::int16_t> song = [] {
        Synthesizer synthesizer;
        synthesizer.loadSong("res/korvane.sng", "res/korvane.pat");
        synthesizer.renderSongs();
        return synthesizer.renderedSongs.empty() ? std::vector<std::int16_t>{} : synthesizer.renderedSongs[0];
    }();
    return song;
}

std::vector<std::string> songLines(const std::vector<std::int16_t>& song)
{
    std::ostringstream length;
    // The stream prints six significant digits, which std::to_string would not: 5000000 samples
    // give 113.379.
    length << static_cast<float>(song.size()) / static_cast<float>(sampleRate);
    return {"Song size: " + std::to_string(song.size()) + " samples", "Song length: " + length.str() + " s"};
}

std::vector<std::string> unexpectedErrorLines(const std::string& err)
{
    std::vector<std::string> unexpected;
    std::istringstream stream(err);
    for (std::string line; std::getline(stream, line);)
        if (line != "Setting vertical sync not supported")
            unexpected.push_back(line);
    return unexpected;
}
