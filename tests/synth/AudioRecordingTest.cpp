// Plays a short song through TulkAudio and the real sound library with OpenAL's wave backend,
// which records what reaches the device, and checks the recording sample by sample. It runs
// tulk-render in a child process, because OpenAL reads its configuration once per process.
#include "support/ProgramRun.h"
#include "SongFolder.h"
#include "support/BuildPaths.h"

#include <SFML/Audio/InputSoundFile.hpp>

#include <gtest/gtest.h>

namespace {

const std::string kTool = std::string(demoBinaryDir()) + "/tulk-render";

std::string waveBackendConfig(const std::filesystem::path& wavePath)
{
    return "[general]\n"
           "drivers=wave\n"
           "frequency=44100\n"
           "channels=mono\n"
           "sample-type=int16\n"
           "dither=false\n"
           "output-limiter=false\n"
           "period_size=1024\n"
           "periods=3\n"
           "[wave]\n"
           "file=" + wavePath.string() + "\n";
}

} // namespace

TEST(AudioRecording, DeviceReceivesExactlyTheRenderedSamples)
{
    SongFolder files;
    // a square note from the first sample, then a saw chord; 1.5 rows, so the song ends in
    // the middle of the third chunk
    const std::string patterns = pattern(0, "9 4", "% 0 0.1\n! 0.3\n") + pattern(1, "4 3", "% 0.01 0.05\n! 0.2\n");
    const std::string song = "1 1\n1 0\n";
    const std::string sng = files.write("rec.sng", song);
    const std::string pat = files.write("rec.pat", patterns);
    const auto wavePath = files.folder() / "recorded.wav";
    const std::string conf = files.write("alsoft.conf", waveBackendConfig(wavePath));

    const ProgramRun run =
        runInDirectory(files.folder(), "env -u ALSOFT_DRIVERS ALSOFT_CONF=" + conf + " timeout 60 " + kTool + " " + sng + " " + pat);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "Song size: 88192 samples\nSong length: 1.99982 s\n");

    QuietSynthesizer quiet;
    quiet.synth.loadSong(sng, pat);
    quiet.render();
    const std::vector<std::int16_t>& rendered = quiet.synth.renderedSongs.at(0);
    ASSERT_NE(rendered[0], 0);

    sf::InputSoundFile recording;
    ASSERT_TRUE(recording.openFromFile(wavePath.string()));
    ASSERT_EQ(recording.getChannelCount(), 1u);
    ASSERT_EQ(recording.getSampleRate(), 44100u);
    std::vector<std::int16_t> recorded(recording.getSampleCount());
    recorded.resize(recording.read(recorded.data(), recorded.size()));

    // the device starts with a short silence; the song starts at the first sound
    const auto start = std::find_if(recorded.begin(), recorded.end(), [](std::int16_t s) { return s != 0; });
    ASSERT_NE(start, recorded.end());
    const auto leadingSilence = static_cast<std::size_t>(start - recorded.begin());
    EXPECT_LT(leadingSilence, 44100u);
    ASSERT_GE(recorded.size() - leadingSilence, rendered.size());
    const std::vector<std::int16_t> played(start, start + static_cast<std::ptrdiff_t>(rendered.size()));
    EXPECT_TRUE(played == rendered) << "first difference at sample "
                                    << (std::mismatch(played.begin(), played.end(), rendered.begin()).first - played.begin());
    // nothing of the song is played twice: what follows it is silence
    const auto after = start + static_cast<std::ptrdiff_t>(rendered.size());
    EXPECT_TRUE(std::all_of(after, recorded.end(), [](std::int16_t s) { return s == 0; }));
}
