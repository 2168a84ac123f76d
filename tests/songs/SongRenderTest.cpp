// The soundtrack as the demo renders it: length, headroom, no wrap-around, no offset from a
// voice that sounds before its first note, no hard cuts, and an ending that fades out.
// Single voices are rendered by setting every other channel of every row to 0.

#include "synth/PatternEvent.h"
#include "synth/Synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Samples = std::vector<std::int16_t>;

constexpr int voiceCount = 5;  // channels 0-4 have oscillators
constexpr long samplesPerTick = 2756;
constexpr long samplesPerRow = 16 * samplesPerTick;
constexpr long songRows = 48;
constexpr int fullScale = 32767;
constexpr int peakLimit = 29203;        // -1 dBFS
constexpr int wrapJump = 2 * peakLimit;  // no signal inside the peak limit steps further
const char* const songPath = "res/korvane.sng";
const char* const patternPath = "res/korvane.pat";

Samples render(int soloVoice, std::string* printed = nullptr)
{
    Synthesizer synthesizer;
    synthesizer.loadSong(songPath, patternPath);
    if (synthesizer.songs.empty()) {
        return {};
    }
    if (soloVoice >= 0) {
        for (auto& row : synthesizer.songs[0]) {
            for (int channel = 0; channel < Synthesizer::channelCount; ++channel) {
                if (channel != soloVoice) {
                    row[channel] = 0;
                }
            }
        }
    }
    testing::internal::CaptureStdout();
    synthesizer.renderSongs();
    const std::string output = testing::internal::GetCapturedStdout();
    if (printed != nullptr) {
        *printed = output;
    }
    return synthesizer.renderedSongs.empty() ? Samples{} : synthesizer.renderedSongs[0];
}

// The tick of the voice's first note-on, walking the events as the renderer does; -1 if none.
long firstNoteTick(int voice)
{
    Synthesizer synthesizer;
    synthesizer.loadSong(songPath, patternPath);
    const auto& rows = synthesizer.songs.at(0);
    const auto& voicePatterns = synthesizer.patterns.at(0).at(voice);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::int32_t number = rows[row][voice];
        if (number == 0) {
            continue;
        }
        const auto& pattern = voicePatterns.at(static_cast<std::size_t>(std::max(number, 1) - 1));
        std::size_t offset = 0;
        for (std::size_t tick = 0; tick < 16; ++tick) {
            while (pattern.at(offset + tick).octave < 0) {
                ++offset;
            }
            if (pattern.at(offset + tick).note >= 0) {
                return static_cast<long>(row * 16 + tick);
            }
        }
    }
    return -1;
}

double rmsDbfs(const Samples& samples, long begin, long end)
{
    double sum = 0.0;
    for (long i = begin; i < end; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return 20.0 * std::log10(std::sqrt(sum / static_cast<double>(end - begin)) / fullScale);
}

double mean(const Samples& samples)
{
    double sum = 0.0;
    for (std::int16_t s : samples) {
        sum += s;
    }
    return sum / static_cast<double>(samples.size()) / fullScale;
}

class RenderedSong : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        full = new Samples(render(-1, &printed));
        for (int voice = 0; voice < voiceCount; ++voice) {
            voices[voice] = new Samples(render(voice));
        }
    }
    static void TearDownTestSuite()
    {
        delete full;
        for (Samples*& voice : voices) {
            delete voice;
            voice = nullptr;
        }
    }
    void SetUp() override
    {
        ASSERT_EQ(full->size(), static_cast<std::size_t>(songRows * samplesPerRow))
            << "the song files must lie in res/ beside the test run";
    }

    static std::string printed;
    static Samples* full;
    static Samples* voices[voiceCount];
};

std::string RenderedSong::printed;
Samples* RenderedSong::full = nullptr;
Samples* RenderedSong::voices[voiceCount] = {};

TEST_F(RenderedSong, LastsFortyEightRows)
{
    EXPECT_EQ(printed, "Song size: 2116608 samples\nSong length: 47.9956 s\n");
}

TEST_F(RenderedSong, PeakStaysBelowMinusOneDbfs)
{
    const auto [low, high] = std::minmax_element(full->begin(), full->end());
    EXPECT_LE(std::max(-static_cast<int>(*low), static_cast<int>(*high)), peakLimit);
}

// Conversion to 16 bits wraps a mix beyond full scale around. The single-voice renders add up
// to the mix within a few steps (each is truncated on its own); a wrapped sample lies more
// than half the 16-bit range away from that sum, and the sum itself leaves full scale.
TEST_F(RenderedSong, MixNeverWrapsAround)
{
    long wrapped = 0;
    long jumps = 0;
    for (std::size_t i = 0; i < full->size(); ++i) {
        long sum = 0;
        for (const Samples* voice : voices) {
            sum += (*voice)[i];
        }
        if (std::labs(sum - (*full)[i]) > 32768 || std::labs(sum) > fullScale) {
            ++wrapped;
        }
        if (i > 0 && std::abs((*full)[i] - (*full)[i - 1]) > wrapJump) {
            ++jumps;
        }
    }
    EXPECT_EQ(wrapped, 0);
    EXPECT_EQ(jumps, 0);
}

// A fresh oscillator plays at full level until its first note-on.
TEST_F(RenderedSong, EveryVoiceIsSilentBeforeItsFirstNote)
{
    for (int voice = 0; voice < voiceCount; ++voice) {
        const long firstTick = firstNoteTick(voice);
        ASSERT_GE(firstTick, 0) << "voice " << voice << " never plays";
        const Samples& samples = *voices[voice];
        const auto end = samples.begin() + firstTick * samplesPerTick;
        const auto loud = std::find_if(samples.begin(), end, [](std::int16_t s) { return s != 0; });
        EXPECT_EQ(loud, end) << "voice " << voice << " sounds at sample "
                             << (loud - samples.begin()) << ", before its first note at tick "
                             << firstTick;
    }
}

TEST_F(RenderedSong, HasNoConstantOffset)
{
    EXPECT_LT(std::fabs(mean(*full)), 0.002);
    for (int voice = 0; voice < voiceCount; ++voice) {
        EXPECT_LT(std::fabs(mean(*voices[voice])), 0.002) << "voice " << voice;
    }
}

// Every voice reaches silence through a release: in the 128 samples before a run of silence
// the level has already fallen to a few percent. A cut at release time 0, or a voice switched
// off by a row mid-note, leaves the full waveform there.
TEST_F(RenderedSong, NotesEndWithoutHardCuts)
{
    constexpr long before = 128;
    constexpr long silentRun = 64;
    constexpr int fadedLimit = fullScale * 3 / 100;
    for (int voice = 0; voice < voiceCount; ++voice) {
        const Samples& s = *voices[voice];
        const long n = static_cast<long>(s.size());
        long cuts = 0;
        long firstCut = -1;
        for (long i = 1; i < n; ++i) {
            if (s[i] != 0 || s[i - 1] == 0) {
                continue;
            }
            long end = i;
            while (end < n && s[end] == 0) {
                ++end;
            }
            if (end - i >= silentRun) {
                int tail = 0;
                for (long j = std::max(0L, i - before); j < i; ++j) {
                    tail = std::max(tail, std::abs(static_cast<int>(s[j])));
                }
                if (tail > fadedLimit) {
                    ++cuts;
                    firstCut = firstCut < 0 ? i : firstCut;
                }
            }
            i = end;
        }
        EXPECT_EQ(cuts, 0) << "voice " << voice << ", first at sample " << firstCut;
    }
}

// The triangle is smooth, so a note starting from silence at full level would click: its
// notes (kick and pad) rise through an attack.
TEST_F(RenderedSong, TriangleNotesStartWithAnAttack)
{
    const Samples& s = *voices[2];
    const long n = static_cast<long>(s.size());
    for (long i = 64; i < n; ++i) {
        if (s[i] == 0 || s[i - 1] != 0) {
            continue;
        }
        const bool silentBefore =
            std::all_of(s.begin() + i - 64, s.begin() + i, [](std::int16_t v) { return v == 0; });
        if (!silentBefore) {
            continue;
        }
        for (long j = i; j < std::min(n, i + 8); ++j) {
            ASSERT_LE(std::abs(static_cast<int>(s[j])), fullScale * 3 / 100)
                << "onset at sample " << i;
        }
    }
}

TEST_F(RenderedSong, EndsOnAChordThatFadesToSilence)
{
    const long lastRow = (songRows - 1) * samplesPerRow;
    EXPECT_GT(rmsDbfs(*full, lastRow, lastRow + samplesPerTick), -30.0) << "no last chord";
    // it rings into the last 0.3 s of the show, and reaches silence just before the end, so
    // that stopping the sound there cannot click
    const long end = static_cast<long>(full->size());
    EXPECT_GT(rmsDbfs(*full, end - 13230, end - 4410), -45.0) << "the chord is gone before the end";
    EXPECT_TRUE(std::all_of(full->begin() + (end - 441), full->end(), [](std::int16_t s) { return s == 0; }))
        << "the last 10 ms must be silent";
    // the chord fades: each tick of its release is quieter than the one before
    double previous = 0.0;
    for (long tick = 5; tick < 15; ++tick) {
        const long begin = lastRow + tick * samplesPerTick;
        const double level = rmsDbfs(*full, begin, begin + samplesPerTick);
        if (tick > 5) {
            EXPECT_LT(level, previous) << "tick " << tick << " of the last row";
        }
        previous = level;
    }
}

// The intro builds, scene 2 drops in at row 16, scene 3 at row 32 is at least as full; scene 2
// opens bare, so that the climax at row 32 is clearly louder than the drop.
TEST_F(RenderedSong, SectionsBuildUp)
{
    const double drop = rmsDbfs(*full, 16 * samplesPerRow, 20 * samplesPerRow);
    const double climax = rmsDbfs(*full, 32 * samplesPerRow, 36 * samplesPerRow);
    EXPECT_LT(drop + 3.0, climax);
    const double intro = rmsDbfs(*full, 0, 8 * samplesPerRow);
    const double build = rmsDbfs(*full, 8 * samplesPerRow, 16 * samplesPerRow);
    const double scene2 = rmsDbfs(*full, 16 * samplesPerRow, 32 * samplesPerRow);
    const double scene3 = rmsDbfs(*full, 32 * samplesPerRow, 47 * samplesPerRow);
    EXPECT_LT(intro + 3.0, build);
    EXPECT_LT(build, scene2);
    EXPECT_LE(scene2, scene3 + 0.5);
    EXPECT_GT(scene2, -20.0);
    EXPECT_LT(scene3, -12.0);
}

// Each scene cut is preceded by a break: the band leaves the snare roll alone for the second
// half of row 15, and everything stops for the last quarter of row 31.
TEST_F(RenderedSong, BreaksBeforeTheSceneCuts)
{
    const double beforeRoll = rmsDbfs(*full, 14 * samplesPerRow, 15 * samplesPerRow);
    const double rollAlone = rmsDbfs(*full, 15 * samplesPerRow + 8 * samplesPerTick, 16 * samplesPerRow);
    EXPECT_LT(rollAlone + 4.0, beforeRoll);
    const long stop = 31 * samplesPerRow + 12 * samplesPerTick;
    EXPECT_TRUE(std::all_of(full->begin() + stop, full->begin() + 32 * samplesPerRow,
                            [](std::int16_t s) { return s == 0; }))
        << "no stop before the climax";
}

} // namespace
