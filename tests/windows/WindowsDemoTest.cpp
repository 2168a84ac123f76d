// The unpacked zip's morvanta-2015.exe under Wine, started from another folder as a user would
// from a shortcut: the whole show in real time with its soundtrack recorded by OpenAL Soft's
// wave writer, and the message and exit status when a data file is missing.
#include "WindowsBuild.h"
#include "support/WaveRecording.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace fs = std::filesystem;

TEST(WindowsDemo, PlaysTheWholeShowWithTheSoundtrackSampleForSample)
{
    TempDirectory scratch;
    const fs::path folder = unpackWindowsZip(scratch.path);
    const fs::path elsewhere = scratch.path / "elsewhere";
    fs::create_directory(elsewhere);
    const fs::path recording = elsewhere / "recorded.wav";
    std::ofstream(elsewhere / "alsoft.ini") << waveBackendConfiguration(windowsPath(recording));

    const auto started = std::chrono::steady_clock::now();
    const ProgramRun run = runUnderWine(elsewhere, folder / "morvanta-2015.exe", "",
                                        "ALSOFT_CONF='" + windowsPath(elsewhere / "alsoft.ini") + "'", 240);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::int16_t>& song = demoSoundtrack();
    ASSERT_FALSE(song.empty());
    // The show is 48 s of frames on the music's clock; Wine's start adds a little.
    EXPECT_GE(seconds, 48.0);
    const std::vector<std::string> lines = songLines(song);
    // Text written by a Windows program ends its lines with CR LF.
    EXPECT_EQ(run.out, lines[0] + "\r\n" + lines[1] + "\r\n");
    EXPECT_TRUE(unexpectedErrorLines(run.err).empty()) << run.err;

    const WaveRecording wave = readWave(recording);
    ASSERT_TRUE(wave.complete) << wave.problem;
    const SoundtrackComparison comparison = compareWithSong(wave.samples, song);
    std::cout << "recorded " << wave.samples.size() << " samples: " << comparison.leadingSilence
              << " of silence, then " << comparison.matching << " of the song's " << song.size()
              << " unchanged; the show took " << seconds << " s under Wine" << std::endl;
    const std::size_t mismatch = comparison.leadingSilence + comparison.matching;
    EXPECT_EQ(comparison.matching, song.size())
        << "the recording leaves the song at its sample " << comparison.matching
        << (mismatch < wave.samples.size() && wave.samples[mismatch] == 0
                ? " for silence: the stream ran dry (was the machine busy?)"
                : " for other samples");
    EXPECT_TRUE(comparison.silentAfterSong);
}

TEST(WindowsDemo, AMissingDataFileIsNamedWithEveryPlaceAndStopsStartUp)
{
    TempDirectory scratch;
    const fs::path folder = unpackWindowsZip(scratch.path);
    fs::remove(folder / "res" / "korvane.pat");
    const fs::path elsewhere = scratch.path / "elsewhere";
    fs::create_directory(elsewhere);

    const ProgramRun run = runUnderWine(elsewhere, folder / "morvanta-2015.exe", "");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "Morvanta cannot start: Missing data file res/korvane.pat: looked for " +
                           windowsPath(elsewhere / "res" / "korvane.pat") + " (from the working folder) and " +
                           windowsPath(folder / "res" / "korvane.pat") + " (beside the program)\r\n");
}

// A double-clicked program has no console: the same line also shows in a message box, which
// waits for the user (here a key press sent to it) before the program exits.
TEST(WindowsDemo, AStartUpFailureAlsoShowsItsLineInAMessageBox)
{
    TempDirectory scratch;
    const fs::path folder = unpackWindowsZip(scratch.path);
    fs::remove(folder / "res" / "korvane.sng");
    const std::string findBox = "xdotool search --name '^Morvanta 2015 cannot start$' 2>/dev/null | head -n 1";
    const ProgramRun run = runInDirectory(
        scratch.path,
        "{ " + wineCommand(folder / "morvanta-2015.exe", "", "", true) +
            " & program=$!; for i in $(seq 150); do box=$(" + findBox +
            "); [ -n \"$box\" ] && break; sleep 0.2; done; "
            "[ -n \"$box\" ] && echo 'message box shown' && sleep 0.5 && xdotool key --window \"$box\" Return; "
            "for i in $(seq 50); do kill -0 $program 2>/dev/null || break; sleep 0.2; done; "
            "kill $program 2>/dev/null && echo 'still running after the box'; wait $program; status=$?; " +
            stopWine() + "; exit $status; }");
    EXPECT_EQ(run.out, "message box shown\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err.rfind("Morvanta cannot start: Missing data file res/korvane.sng: ", 0), 0u) << run.err;
}
