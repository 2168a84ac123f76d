/*
 * Renders small songs written as text and checks the samples, the printed size lines and the
 * problem messages. A song row gives a pattern number per channel, and a pattern gives one event
 * per tick: "9 4" is note 9 in octave 4, "-1 0" releases and "-2 0" holds. Lines with % set attack
 * and release in seconds, and lines with ! set the volume. Rendering leaves the oscillators in
 * their final state, which several tests read afterwards to see what a row did to them.
 */
#include "SongFolder.h"
#include "support/BuildPaths.h"

#include "synth/SampleConversion.h"
#include "synth/TulkSawOsc.h"
#include "synth/TulkSquareOsc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A row is sixteen ticks of 2756 samples, 16 x 2756 = 44096, which is slightly under one second.
constexpr std::size_t kRow = 44096;
constexpr std::size_t kTick = 2756;

std::string rowsOf(int count, const std::string& row)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += row + "\n";
    }
    return text;
}

// Renders one song and returns its samples; printed lines and problems are kept in quiet.
std::vector<std::int16_t> renderedSamples(QuietSynthesizer& quiet, const std::string& song, const std::string& patterns)
{
    SongFolder files;
    quiet.load(files, song, patterns);
    quiet.render();
    // at() throws if nothing was rendered, so a failed load ends the test here instead of reading
    // past an empty vector.
    return quiet.synth.renderedSongs.at(0);
}

// The range is not checked: from + count must not exceed the number of samples.
std::vector<std::int16_t> slice(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count)
{
    return {samples.begin() + static_cast<std::ptrdiff_t>(from), samples.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

// Also true for an empty vector, so it proves silence only where samples are known to exist.
bool allZero(const std::vector<std::int16_t>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; });
}

// Hashes the low byte and then the high byte of each sample, so the value does not depend on the
// byte order of the machine.
std::uint64_t fnv1a(const std::vector<std::int16_t>& samples)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (std::int16_t s : samples) {
        const auto bits = static_cast<std::uint16_t>(s);
        for (int byte = 0; byte < 2; ++byte) {
            hash ^= (bits >> (8 * byte)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

} // namespace

TEST(NoteTable, OctavesPlayTheseWholeHertz)
{
    const Synthesizer synth;
    const std::vector<std::int32_t> expected[] = {
        {16, 17, 18, 19, 20, 21, 23, 24, 25, 27, 29, 30},
        {261, 277, 293, 311, 329, 349, 369, 392, 415, 440, 466, 493},
        {4186, 4434, 4698, 4978, 5274, 5587, 5919, 6272, 6644, 7040, 7458, 7902},
    };
    const int octaves[] = {0, 4, 8};
    for (int row = 0; row < 3; ++row) {
        std::vector<std::int32_t> wholeHertz;
        for (int semitone = 0; semitone < 12; ++semitone) {
            // The table index is 12 x octave + note, so note 9 in octave 4 is entry 57, 440 Hz.
            // Oscillators take whole hertz and the fraction is cut, not rounded: 16.351875 x 16 =
            // 261.63 becomes 261.
            wholeHertz.push_back(static_cast<std::int32_t>(synth.noteTable[static_cast<std::size_t>(12 * octaves[row] + semitone)]));
        }
        EXPECT_EQ(wholeHertz, expected[row]) << "octave " << octaves[row];
    }
    EXPECT_EQ(synth.noteTable[0], 16.351875f);
    EXPECT_EQ(synth.noteTable[57], 440.0f);
}

TEST(Synthesizer, StartsWithFiveOscillatorsAndNoSong)
{
    Synthesizer synth;
    ASSERT_EQ(synth.generators.size(), 8u);
    EXPECT_NE(dynamic_cast<TulkSquareOsc*>(synth.generators[0]), nullptr);
    EXPECT_NE(dynamic_cast<TulkSawOsc*>(synth.generators[1]), nullptr);
    EXPECT_NE(dynamic_cast<TulkSawOsc*>(synth.generators[4]), nullptr);
    // Two channels with the same kind of wave need separate oscillators, because phase and
    // envelope are kept inside them.
    EXPECT_NE(synth.generators[1], synth.generators[4]);
    EXPECT_EQ(synth.generators[5], nullptr);
    EXPECT_EQ(synth.generators[7], nullptr);
    EXPECT_EQ(synth.currentSong, -1);

    testing::internal::CaptureStdout();
    // Rendering without a loaded song is allowed: it prints nothing and adds no entry.
    synth.renderSongs();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(synth.renderedSongs.empty());
}

TEST(SampleConversion, ScalesTruncatesAndWraps)
{
    struct Case {
        float mix;
        std::int16_t sample;
    };
    // The mix is multiplied by 32767, cut toward zero to 32 bits and reduced to its low 16 bits,
    // so loud mixes wrap around instead of clipping. For 1.5 that is 49150, and 49150 - 65536 =
    // -16386.
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 32767},
        {-1.0f, -32767},
        {0.5f, 16383},            // 16383.5 truncated toward zero
        {-0.5f, -16383},
        {1.5f, -16386},           // 49150 wraps
        {-1.5f, 16386},
        {2.0f, -2},               // 65534
        {1.0e10f, -1},            // saturates at INT32_MAX, low bits 0xFFFF
        {-1.0e10f, 0},            // saturates at INT32_MIN, low bits 0
        {INFINITY, -1},
        {-INFINITY, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mixToSample(c.mix), c.sample) << c.mix;
    }
}

TEST(Renderer, SongSizeAndLengthArePrinted)
{
    struct Case {
        int rows;
        std::size_t samples;
        std::string printed;
    };
    // The length is the sample count divided by 44100: 44096 / 44100 = 0.999909. A song without
    // rows still counts as one rendered song, with no samples in it.
    const Case cases[] = {
        {0, 0, "Song size: 0 samples\nSong length: 0 s\n"},
        {1, 44096, "Song size: 44096 samples\nSong length: 0.999909 s\n"},
        {64, 2822144, "Song size: 2822144 samples\nSong length: 63.9942 s\n"},
        {100, 4409600, "Song size: 4409600 samples\nSong length: 99.9909 s\n"},
    };
    for (const Case& c : cases) {
        SongFolder files;
        QuietSynthesizer quiet;
        quiet.load(files, rowsOf(c.rows, "0 0 0 0 0 0 0 0"), "");
        EXPECT_EQ(quiet.render(), c.printed) << c.rows;
        ASSERT_EQ(quiet.synth.renderedSongs.size(), 1u);
        EXPECT_EQ(quiet.synth.renderedSongs[0].size(), c.samples);
        EXPECT_EQ(quiet.problems.str(), "");
    }
}

TEST(Renderer, SquareNoteMatchesTheOscillatorDrivenByHand)
{
    QuietSynthesizer quiet;
    const auto samples = renderedSamples(quiet, "1\n", pattern(0, "9 4", "% 0 0\n! 0.5\n"));
    TulkSquareOsc square;
    square.volume = 0.5f;
    square.setFrequency(440);
    // Sets by hand what a note-on does to the envelope; the single generate call then covers the
    // whole row.
    square.state = EnvelopeState::Triggered;
    square.level = 0.0f;
    std::vector<float> block(kRow);
    square.generate(block);
    std::vector<std::int16_t> expected;
    for (float v : block) {
        expected.push_back(mixToSample(v));
    }
    // sixteen note-ons of the same note restart the envelope each tick, but with no attack
    // the level is back at the volume at once and the phase runs on
    EXPECT_EQ(samples, expected);
    // 0.5 x 32767 = 16383.5, cut to 16383.
    EXPECT_EQ(samples[0], 16383);
}

TEST(Renderer, RowNumbersSelectPatterns)
{
    // channel 0: pattern 1 holds a fresh square (+1.0), pattern 2 releases at once (silence)
    const std::string patterns = pattern(0, "-2 0") + pattern(0, "-1 0", "% 0 0\n");
    struct Case {
        const char* name;
        std::string row;
        std::int16_t firstSample;
    };
    // Pattern numbers count from 1 within their channel, in the order in which the patterns appear
    // in the text.
    const Case cases[] = {
        {"pattern 1", "1", 32767},
        {"-1 plays pattern 1", "-1", 32767},
        {"pattern 2", "2", 0},
        {"0 is silent", "0", 0},
        {"channels 5 to 7 never read patterns", "0 0 0 0 0 7 8 9", 0},
    };
    for (const Case& c : cases) {
        QuietSynthesizer quiet;
        const auto samples = renderedSamples(quiet, c.row + "\n", patterns);
        EXPECT_EQ(samples[0], c.firstSample) << c.name;
        // No note is played, so the square has no pitch and its output stays constant. The last
        // sample of the row can therefore be compared with the same value as the first.
        EXPECT_EQ(samples[kRow - 1], c.firstSample) << c.name;
        EXPECT_EQ(quiet.problems.str(), "") << c.name;
    }
}

TEST(Renderer, EnvelopeAndVolumeEventsDoNotTakeATick)
{
    // tick 0 plays note 0 (square, +volume), tick 1 a release after the events before it
    std::string patterns = "# 0\n% 0 0\n! 0.25\n9 4\n! 0.75\n% 0 0\n-1 0\n";
    // Fourteen holds after the note and the release make up the sixteen events of a pattern.
    for (int i = 0; i < 14; ++i) {
        patterns += "-2 0\n";
    }
    QuietSynthesizer quiet;
    const auto samples = renderedSamples(quiet, "1\n", patterns);
    EXPECT_EQ(samples[0], mixToSample(0.25f));
    EXPECT_TRUE(allZero(slice(samples, kTick, kRow - kTick)));  // release time 0 cuts at once
    // The second volume line takes effect although the event after it is a release and no later
    // note sounds.
    EXPECT_EQ(quiet.synth.generators[0]->volume, 0.75f);
    EXPECT_EQ(quiet.problems.str(), "");
}

TEST(Renderer, ChannelAtZeroIsReleasedButNotRendered)
{
    // a slow release on the saw: row 2 sets the channel to 0, row 3 holds again
    std::string patterns = "# 1\n% 0 2\n9 4\n";
    // The note and fifteen holds fill the first pattern. The second pattern is holds only, so in
    // row 3 it changes nothing and lets the release go on.
    for (int i = 0; i < 15; ++i) {
        patterns += "-2 0\n";
    }
    patterns += pattern(1, "-2 0");
    QuietSynthesizer quiet;
    const auto samples = renderedSamples(quiet, "0 1\n0 0\n0 2\n", patterns);
    EXPECT_TRUE(allZero(slice(samples, kRow, kRow)));
    const TulkGenerator& saw = *quiet.synth.generators[1];
    EXPECT_EQ(saw.state, EnvelopeState::Release);
    // the two-second release ran during row 3 only, not during the silent row 2
    EXPECT_GT(saw.level, 0.45f);
    EXPECT_LT(saw.level, 0.55f);
}

TEST(Renderer, MixOfChannelsAddsInChannelOrderAndWraps)
{
    // square +1 and saw -1 on fresh oscillators cancel; square + triangle at +1 wrap to -2
    const std::string patterns = pattern(0, "-2 0") + pattern(1, "-2 0") + pattern(2, "-2 0");
    QuietSynthesizer cancel;
    EXPECT_TRUE(allZero(renderedSamples(cancel, "1 1\n", patterns)));
    QuietSynthesizer wrap;
    const auto samples = renderedSamples(wrap, "1 0 1\n", patterns);
    // The two channels sum to 2.0, which becomes 65534 and wraps to -2.
    EXPECT_EQ(samples[0], -2);
}

TEST(Renderer, MatchesTheReferenceRenderingOfAHandMadeSong)
{
    const std::string fixtures = std::string(demoSourceDir()) + "/tests/synth/fixtures/";
    Synthesizer synth;
    synth.loadSong(fixtures + "chords.sng", fixtures + "chords.pat");
    testing::internal::CaptureStdout();
    synth.renderSongs();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Song size: 264576 samples\nSong length: 5.99946 s\n");
    ASSERT_EQ(synth.renderedSongs.size(), 1u);
    // The hash covers every sample, so a change in the lowest bit of just one of them fails here.
    // It needs a new value only when the sound is meant to change.
    EXPECT_EQ(fnv1a(synth.renderedSongs[0]), 0x872258e18edf70d3ull);
}

TEST(Renderer, AnyNumberOfThreadsGivesTheSameSamplesAndMessagesInTheSameOrder)
{
    // every voice plays, and four channels meet problems in different ticks of the same row
    std::string patterns;
    patterns += "# 0\n% 0.01 0.2\n";
    for (int i = 0; i < 10; ++i) {
        patterns += "9 4\n";  // too short: tick 10 has no note event
    }
    patterns += pattern(1, "4 3", "% 0.02 0.1\n! 0.3\n");
    patterns += "# 2\n";
    // Five notes, the bad sixth event and ten holds make sixteen, so this pattern has just one
    // fault.
    for (int i = 0; i < 5; ++i) {
        patterns += "9 4\n";
    }
    patterns += "12 8\n";  // tick 5: outside the note table
    for (int i = 0; i < 10; ++i) {
        patterns += "-2 0\n";
    }
    patterns += "# 3\n! 0.01\n1 4\n1 4\n-1 0\n1 -3\n";  // tick 3: no such octave
    for (int i = 0; i < 12; ++i) {
        patterns += "-2 0\n";
    }
    patterns += pattern(4, "2 5", "! 0.2\n");
    // Row 2 asks channel 1 for a second pattern that it does not have, which makes the fourth
    // problem. The zeros in rows 3 and 4 make channels 0 and 2 pass through a silent row as well.
    const std::string song = "1 1 1 1 1\n1 2 1 1 1\n0 1 1 1 1\n1 1 0 1 1\n";

    const std::string fixtures = std::string(demoSourceDir()) + "/tests/synth/fixtures/";
    std::vector<std::int16_t> oneThreadSamples;
    std::string oneThreadProblems;
    SongFolder files;  // the same paths in every message
    // One thread has to come first, because its samples and messages are the reference for the
    // others. Eight threads are more than the five channels that sound.
    for (unsigned threads : {1u, 2u, 3u, 8u}) {
        QuietSynthesizer quiet;
        quiet.synth.renderThreads = threads;
        quiet.load(files, song, patterns);
        quiet.render();
        const auto samples = quiet.synth.renderedSongs.at(0);
        const std::string problems = quiet.problems.str();
        if (threads == 1) {
            oneThreadSamples = samples;
            // Kept as text, so the later runs are compared on wording and order, not just on the
            // number of messages.
            oneThreadProblems = problems;
            // in the order of rendering: row by row, tick by tick, channel by channel
            const char* inOrder[] = {"octave -3 is neither", "note 12 in octave 8", "pattern 1 of channel 0 has 10",
                                     "row 2: channel 1 has no pattern 2"};
            // The search goes on from the previous match, so a message that comes too early in the
            // text is not found. The first three arise in ticks 3, 5 and 10 of row 1, the last in
            // row 2.
            std::size_t at = 0;
            for (const char* message : inOrder) {
                at = problems.find(message, at);
                ASSERT_NE(at, std::string::npos) << message << "\n" << problems;
            }
            // Four lines for four faults, although the faulty patterns are played again in later
            // rows.
            EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), 4) << problems;
            // A fault silences its own channel for the ticks concerned; the rest of the last row
            // still sounds.
            EXPECT_FALSE(allZero(slice(samples, 3 * kRow, kRow)));
        }
        EXPECT_EQ(samples, oneThreadSamples) << threads << " threads";
        EXPECT_EQ(problems, oneThreadProblems) << threads << " threads";

        Synthesizer chords;
        chords.renderThreads = threads;
        chords.loadSong(fixtures + "chords.sng", fixtures + "chords.pat");
        // This synthesizer keeps its default output, so the size lines are caught from standard
        // output.
        testing::internal::CaptureStdout();
        chords.renderSongs();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Song size: 264576 samples\nSong length: 5.99946 s\n");
        EXPECT_EQ(fnv1a(chords.renderedSongs.at(0)), 0x872258e18edf70d3ull) << threads << " threads";
    }
}

TEST(Renderer, BrokenSongDataIsReportedOnceAndLeavesTheChannelSilent)
{
    struct Case {
        const char* name;
        std::string song;
        std::string patterns;
        std::string problem;
    };
    std::string shortPattern = "# 0\n% 0 0\n";
    // Ten events where sixteen are needed: ticks 0 to 9 have a note, ticks 10 to 15 have none.
    for (int i = 0; i < 10; ++i) {
        shortPattern += "9 4\n";
    }
    // Song problems point to the row's line, a short pattern to its # line, and a bad note to the
    // line of its first event. Note 12 in octave 8 is index 12 x 8 + 12 = 108, one past the last
    // entry, 107. Note -3 is the first negative number without a meaning, as -1 releases and -2
    // holds.
    const Case cases[] = {
        {"missing pattern", "3\n3\n", pattern(0, "9 4"),
         "song.sng:1: row 1: channel 0 has no pattern 3 (it has 1); channel 0 is silent wherever a row asks for it\n"},
        {"channel without patterns", "0 2\n", "",
         "song.sng:1: row 1: channel 1 has no pattern 2 (it has 0); channel 1 is silent wherever a row asks for it\n"},
        {"too few note events", "1\n1\n", shortPattern,
         "song.pat:1: pattern 1 of channel 0 has 10 note events, but a pattern plays 16 (one per tick); channel 0 "
         "is silent for the missing ticks (first in row 1)\n"},
        {"note outside the table", "1\n1\n", pattern(0, "12 8"),
         "song.pat:2: note 12 in octave 8 is outside the note table (notes 0 to 11 in octaves 0 to 8); channel 0 "
         "is silent for that tick (reported once per pattern)\n"},
        {"negative note index", "1\n", pattern(0, "-3 0"),
         "song.pat:2: note -3 in octave 0 is outside the note table (notes 0 to 11 in octaves 0 to 8); channel 0 "
         "is silent for that tick (reported once per pattern)\n"},
        {"octave below -2", "1\n", pattern(0, "1 -3"),
         "song.pat:2: octave -3 is neither a note octave (0 to 8) nor -1 (envelope) nor -2 (volume); channel 0 "
         "is silent for that tick (reported once per pattern)\n"},
    };
    for (const Case& c : cases) {
        QuietSynthesizer quiet;
        const auto samples = renderedSamples(quiet, c.song, c.patterns);
        const std::string problems = quiet.problems.str();
        // every problem names the file and line first
        EXPECT_NE(problems.find(c.problem), std::string::npos) << c.name << "\n" << problems;
        // Exactly one line, although some of the songs meet the fault in two rows and a bad note
        // comes up in all sixteen ticks.
        EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), 1) << c.name << "\n" << problems;
        if (std::string(c.name) == "too few note events") {
            EXPECT_FALSE(allZero(slice(samples, 0, 10 * kTick))) << c.name;
            EXPECT_TRUE(allZero(slice(samples, 10 * kTick, 6 * kTick))) << c.name;
            // The second row plays its first ten ticks again: missing events silence their own
            // ticks and do not switch the channel off.
            EXPECT_FALSE(allZero(slice(samples, kRow, 10 * kTick))) << c.name;
        } else {
            EXPECT_TRUE(allZero(samples)) << c.name;
        }
    }
}

TEST(Renderer, OverlongSongIsCutWithAMessage)
{
    QuietSynthesizer quiet;
    // The limit is lowered to 2 so that a four-row song is already too long.
    quiet.synth.maxRenderedRows = 2;
    const auto samples = renderedSamples(quiet, "1\n1\n/ c\n1\n1\n", pattern(0, "9 4"));
    EXPECT_EQ(samples.size(), 2 * kRow);
    EXPECT_EQ(quiet.problems.str(),
              quiet.synth.songSources[0].songPath
                  + ":4: the song has 4 rows, more than the 2 that are rendered; the rows from here on are left out\n");
}

TEST(Renderer, SilencedTickLeavesTheOscillatorAlone)
{
    // pattern 1 starts a note with a ten-second attack; row 2 asks for a pattern that does
    // not exist, so the attack must stand where row 1 left it
    std::string patterns = "# 1\n% 10 0\n! 1\n9 4\n";
    for (int i = 0; i < 15; ++i) {
        patterns += "-2 0\n";
    }
    // Renders row 1 alone to learn where the attack stands before the broken row.
    QuietSynthesizer oneRow;
    renderedSamples(oneRow, "0 1\n", patterns);
    QuietSynthesizer withBrokenRow;
    const auto samples = renderedSamples(withBrokenRow, "0 1\n0 5\n", patterns);
    const TulkGenerator& expected = *oneRow.synth.generators[1];
    const TulkGenerator& saw = *withBrokenRow.synth.generators[1];
    EXPECT_EQ(saw.state, EnvelopeState::Attack);
    // Exact equality: the missing pattern neither releases the oscillator nor moves its envelope
    // by a single sample. A row number of 0 is different, as it releases the channel.
    EXPECT_EQ(saw.level, expected.level);
    // One row is 0.9999 s of a 10 s attack to volume 1, so the level is just under 0.1. This rules
    // out two equal levels of 0.
    EXPECT_GT(saw.level, 0.09f);
    EXPECT_TRUE(allZero(slice(samples, kRow, kRow)));
}
