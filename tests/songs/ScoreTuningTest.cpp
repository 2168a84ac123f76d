// The score script chooses its pitches from its own table of what each oscillator really
// plays (tools/compose_korvane.py --pitch-table). These tests hold that table to the
// synthesizer (the whole hertz of its note table, and the period measured in the waveform
// that each oscillator generates), and hold the score to the tuning figure that the script
// computes from that table.

#include "support/ProgramRun.h"
#include "synth/Synthesizer.h"
#include "synth/TulkSawOsc.h"
#include "synth/TulkSquareOsc.h"
#include "synth/TulkTriOsc.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string script = std::string(demoSourceDir()) + "/tools/compose_korvane.py";
constexpr double sampleRate = samplesPerSecond;

struct TableEntry {
    int hz = 0;
    double period = 0.0;  // samples
    double cents = 0.0;   // from equal temperament, A4 = 440 Hz
};

// Keyed by "oscillator note", e.g. "saw A5".
using PitchTable = std::map<std::string, TableEntry>;

bool havePython()
{
    return std::system("python3 --version > /dev/null 2>&1") == 0;
}

PitchTable readScriptTable()
{
    const ProgramRun run = runInDirectory(demoSourceDir(), "python3 '" + script + "' --pitch-table");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    PitchTable table;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string oscillator;
        std::string note;
        TableEntry entry;
        double heard = 0.0;
        fields >> oscillator >> note >> entry.hz >> entry.period >> heard >> entry.cents;
        EXPECT_FALSE(fields.fail()) << line;
        table[oscillator + " " + note] = entry;
    }
    return table;
}

const PitchTable& scriptTable()
{
    static const PitchTable table = readScriptTable();
    return table;
}

// "G#4" -> index 8 + 12 * 4 of the synthesizer's note table.
int noteIndex(const std::string& note)
{
    static const std::map<std::string, int> semitones = {
        {"C", 0}, {"C#", 1}, {"D", 2}, {"D#", 3}, {"E", 4}, {"F", 5},
        {"F#", 6}, {"G", 7}, {"G#", 8}, {"A", 9}, {"A#", 10}, {"B", 11}};
    return semitones.at(note.substr(0, note.size() - 1)) + 12 * (note.back() - '0');
}

std::unique_ptr<TulkGenerator> makeOscillator(const std::string& name)
{
    if (name == "saw") {
        return std::make_unique<TulkSawOsc>();
    }
    if (name == "square") {
        return std::make_unique<TulkSquareOsc>();
    }
    if (name == "triangle") {
        return std::make_unique<TulkTriOsc>();
    }
    return nullptr;
}

std::vector<float> sustainedWave(const std::string& oscillator, int hz, std::size_t samples)
{
    auto osc = makeOscillator(oscillator);
    osc->setFrequency(hz);
    osc->state = EnvelopeState::Sustain;
    osc->level = 1.0f;
    std::vector<float> wave(samples);
    osc->generate(wave);
    return wave;
}

// Samples between successive drops of the wave: the saw's reset, the square's flip to -1.
// Every period of these two oscillators is the same whole number of samples.
std::vector<double> dropIntervals(const std::vector<float>& wave)
{
    std::vector<double> intervals;
    std::size_t last = 0;
    for (std::size_t i = 1; i < wave.size(); ++i) {
        if (wave[i] < wave[i - 1] - 0.5f) {
            if (last != 0) {
                intervals.push_back(static_cast<double>(i - last));
            }
            last = i;
        }
    }
    return intervals;
}

// The triangle's period varies by a fraction of a sample from cycle to cycle; its mean is
// taken between the first and the last downward zero crossing, each placed between its two
// samples (the wave is a straight line there).
double meanTrianglePeriod(const std::vector<float>& wave)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t i = 1; i < wave.size(); ++i) {
        if (wave[i - 1] > 0.0f && wave[i] <= 0.0f) {
            const double at = static_cast<double>(i - 1) + wave[i - 1] / (wave[i - 1] - wave[i]);
            first = crossings == 0 ? at : first;
            last = at;
            ++crossings;
        }
    }
    return crossings > 1 ? (last - first) / (crossings - 1) : 0.0;
}

// The period the oscillator plays, from two seconds of its wave; 0 if the saw or the square
// ever varied its period.
double measuredPeriod(const std::string& oscillator, int hz)
{
    const auto wave = sustainedWave(oscillator, hz, 2 * static_cast<std::size_t>(sampleRate));
    if (oscillator == "triangle") {
        return meanTrianglePeriod(wave);
    }
    const auto intervals = dropIntervals(wave);
    for (double interval : intervals) {
        if (interval != intervals.front()) {
            return 0.0;
        }
    }
    return intervals.empty() ? 0.0 : intervals.front();
}

double centsFromTempered(const std::string& note, double period)
{
    const double tempered = 440.0 * std::pow(2.0, (noteIndex(note) - 57) / 12.0);
    return 1200.0 * std::log2(sampleRate / period / tempered);
}

int wholeHertz(const std::string& note)
{
    static const Synthesizer synthesizer;
    return static_cast<int>(synthesizer.noteTable.at(static_cast<std::size_t>(noteIndex(note))));
}

TEST(PitchTable, EveryNoteMatchesWhatTheOscillatorPlays)
{
    if (!havePython()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    const PitchTable& table = scriptTable();
    ASSERT_EQ(table.size(), 3u * 12u * 7u) << "three oscillators, octaves 1 to 7";
    for (const auto& [key, entry] : table) {
        const std::string oscillator = key.substr(0, key.find(' '));
        const std::string note = key.substr(key.find(' ') + 1);
        ASSERT_EQ(entry.hz, wholeHertz(note)) << key;
        const double period = measuredPeriod(oscillator, entry.hz);
        ASSERT_GT(period, 0.0) << key << ": no steady period";
        // the triangle's mean over a few cycles in the script against two seconds here
        const double tolerance = oscillator == "triangle" ? 1e-6 * period : 0.0;
        EXPECT_NEAR(entry.period, period, tolerance) << key;
        EXPECT_NEAR(entry.cents, centsFromTempered(note, period), 0.01) << key;
    }
}

// How flat a few notes play, worked out by hand from the oscillators' rules: the saw and the
// square drop the overshoot (A5: 880 Hz would need 50.1 samples, the saw takes 51), the
// triangle keeps the whole hertz (D4: 293 Hz for 293.66).
TEST(PitchTable, FlatNotesOfEachOscillator)
{
    if (!havePython()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    struct Case {
        const char* oscillator;
        const char* note;
        double period;
        double cents;
    };
    const Case cases[] = {
        {"saw", "A5", 51.0, -30.35},       {"saw", "D5", 76.0, -20.96},
        {"saw", "A4", 101.0, -13.30},      {"saw", "G3", 225.0, 0.02},
        {"square", "A2", 401.0, -0.39},    {"square", "C3", 340.0, -14.71},
        {"triangle", "D4", 150.512, -3.92}, {"triangle", "C3", 339.231, -10.79},
    };
    const PitchTable& table = scriptTable();
    for (const Case& c : cases) {
        const std::string key = std::string(c.oscillator) + " " + c.note;
        const double period = measuredPeriod(c.oscillator, wholeHertz(c.note));
        EXPECT_NEAR(period, c.period, 0.001) << key;
        EXPECT_NEAR(centsFromTempered(c.note, period), c.cents, 0.01) << key;
        ASSERT_EQ(table.count(key), 1u) << key;
        EXPECT_NEAR(table.at(key).cents, c.cents, 0.01) << key;
    }
}

// Voices that sound together play within a few cents of each other: each oscillator is flat
// by its own rule, so a lead 20 cents away from its chord is heard as sour. The script
// reports the spread between the sharpest and the flattest voice per tick, over the ticks
// where two or more pitched voices (100 Hz and up) sound.
TEST(ScoreTuning, VoicesSoundingTogetherStayClose)
{
    if (!havePython()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    TempDirectory out;
    ASSERT_FALSE(out.path.empty());
    const ProgramRun run =
        runInDirectory(demoSourceDir(), "python3 '" + script + "' --out '" + out.path.string() + "'");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::regex report(
        R"(tuning: (\d+) ticks with two or more pitched voices; mean spread ([\d.]+) cents, )"
        R"(worst ([\d.]+), ([\d.]+) % over 15 cents)");
    std::smatch figure;
    ASSERT_TRUE(std::regex_search(run.out, figure, report)) << run.out;
    // most of the song has a lead or a pad over the arpeggio: the figure covers it
    EXPECT_GT(std::stoi(figure[1]), 500);
    EXPECT_LE(std::stod(figure[2]), 6.0) << run.out;
    EXPECT_LE(std::stod(figure[4]), 5.0) << run.out;
}

} // namespace
