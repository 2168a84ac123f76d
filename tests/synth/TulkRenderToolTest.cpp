#include "RunProgram.h"
#include "SongFiles.h"
#include "support/BuildPaths.h"

#include <SFML/Audio/InputSoundFile.hpp>

#include <gtest/gtest.h>

namespace {

const std::string kTool = std::string(demoBinaryDir()) + "/tulk-render";
const std::string kFixtures = std::string(demoSourceDir()) + "/tests/synth/fixtures/";

std::vector<std::int16_t> renderedByLibrary(const std::string& song, const std::string& patterns)
{
    QuietSynthesizer quiet;
    quiet.synth.loadSong(song, patterns);
    quiet.render();
    return quiet.synth.renderedSongs.at(0);
}

} // namespace

TEST(TulkRender, WritesTheRenderedSongAsA16BitMonoWav)
{
    SongFiles files;
    const auto wav = (files.folder / "chords.wav").string();
    const ProgramRun run = runProgram(kTool + " " + kFixtures + "chords.sng " + kFixtures + "chords.pat " + wav, files.folder);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "Song size: 264576 samples\nSong length: 5.99946 s\n");
    EXPECT_EQ(run.err, "");

    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromFile(wav));
    EXPECT_EQ(file.getChannelCount(), 1u);
    EXPECT_EQ(file.getSampleRate(), 44100u);
    std::vector<std::int16_t> samples(file.getSampleCount());
    EXPECT_EQ(file.read(samples.data(), samples.size()), samples.size());
    EXPECT_EQ(samples, renderedByLibrary(kFixtures + "chords.sng", kFixtures + "chords.pat"));
}

TEST(TulkRender, EmptySongWritesAnEmptyWav)
{
    SongFiles files;
    const auto wav = (files.folder / "empty.wav").string();
    const ProgramRun run = runProgram(kTool + " " + files.write("e.sng", "") + " " + files.write("e.pat", "") + " " + wav,
                                      files.folder);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "Song size: 0 samples\nSong length: 0 s\n");
    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromFile(wav));
    EXPECT_EQ(file.getSampleCount(), 0u);
}

TEST(TulkRender, FailsWithAClearMessage)
{
    SongFiles files;
    const std::string sng = files.write("s.sng", "1\n");
    const std::string pat = files.write("s.pat", pattern(0, "9 4"));
    const std::string missing = (files.folder / "missing.sng").string();
    struct Case {
        const char* name;
        std::string arguments;
        int exitStatus;
        std::string errorStart;
    };
    const Case cases[] = {
        {"no arguments", "", 2, "usage: tulk-render SONG.sng PATTERNS.pat [OUT.wav]\n"},
        {"too many arguments", "a b c d", 2, "usage: tulk-render"},
        {"song file missing", missing + " " + pat + " out.wav", 1,
         "Cannot open song file \"" + missing + "\": No such file or directory\n"},
        {"output not writable", sng + " " + pat + " " + (files.folder / "no/such/dir/out.wav").string(), 1,
         "tulk-render: cannot write \"" + (files.folder / "no/such/dir/out.wav").string() + "\""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(kTool + " " + c.arguments, files.folder);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.name;
        EXPECT_EQ(run.err.rfind(c.errorStart, 0), 0u) << c.name << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.exitStatus == 2 ? 3 : 1) << c.name << ": " << run.err;
    }
}

TEST(TulkRender, ReportsBrokenSongDataAndStillWrites)
{
    SongFiles files;
    const auto wav = (files.folder / "broken.wav").string();
    const std::string sng = files.write("b.sng", "1 2\n");
    const std::string pat = files.write("b.pat", "# 0\n1 4\n");
    const ProgramRun run = runProgram(kTool + " " + sng + " " + pat + " " + wav, files.folder);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.err.find(pat + ":1: pattern 1 of channel 0 has 1 note events"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(sng + ":1: row 1: channel 1 has no pattern 2"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(wav));
}

TEST(TulkRender, PlayingWithoutASoundDeviceFailsCleanly)
{
    SongFiles files;
    const std::string sng = files.write("p.sng", "1\n");
    const std::string pat = files.write("p.pat", pattern(0, "9 4"));
    // no configuration and no sound card: OpenAL finds no device
    const ProgramRun run = runProgram("env -u ALSOFT_DRIVERS -u ALSOFT_CONF timeout 20 " + kTool + " " + sng + " " + pat, files.folder);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "tulk-render: no sound output device could be opened; give an output file to write the song "
                       "instead\n");
}
