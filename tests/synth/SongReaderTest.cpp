/*
 * Checks how loadSong turns song text into rows of eight numbers and pattern text into lists of
 * events, and what it reports on the way. A test passes both texts to load, which writes them to a
 * temporary folder, has a QuietSynthesizer read them and hands back copies of the results.
 * Patterns are looked up by channel first and then by their order within that channel. Many
 * expectations rest on two habits of the reader: it keeps one running event record that a line may
 * change only in part, and it takes long lines in pieces. The last tests use the synthesizer
 * directly, for missing files, repeated loads and rendering.
 */
#include "SongFolder.h"

#include <gtest/gtest.h>

namespace {

using Row = Synthesizer::Row;

// Holds copies by value, because the synthesizer and the folder they came from are gone once load
// returns.
struct Loaded {
    Synthesizer::SongPatterns patterns;
    Synthesizer::SongRows rows;
    std::string problems;
};

// Expects the call to have added exactly one song with the tempo 240. If nothing was loaded, at(0)
// throws and the test fails there instead of reading past the end of an empty list.
Loaded load(const std::string& song, const std::string& patterns)
{
    SongFolder files;
    QuietSynthesizer quiet;
    quiet.load(files, song, patterns);
    EXPECT_EQ(quiet.synth.songs.size(), 1u);
    EXPECT_EQ(quiet.synth.tempos, std::vector<std::int32_t>{240});
    return {quiet.synth.patterns.at(0), quiet.synth.songs.at(0), quiet.problems.str()};
}

// Envelope and volume events are listed too, with the note they carried over: "1 4" followed by "%
// 0.5 0.5" gives 1, 1.
std::vector<std::int32_t> notes(const Synthesizer::Pattern& pattern)
{
    std::vector<std::int32_t> result;
    for (const PatternEvent& e : pattern) {
        result.push_back(e.note);
    }
    return result;
}

// The octave also tells the kind of an event: -1 marks an envelope line and -2 a volume line.
// Comparing octaves therefore shows how each line was understood.
std::vector<std::int32_t> octaves(const Synthesizer::Pattern& pattern)
{
    std::vector<std::int32_t> result;
    for (const PatternEvent& e : pattern) {
        result.push_back(e.octave);
    }
    return result;
}

} // namespace

TEST(SongReader, SongLinesBecomeRowsOfEightNumbers)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<Row> rows;
    };
    // The eight numbers take 15 characters, and 34 spaces bring them to 49, so the first piece
    // ends just before the 9. The other 10 characters and the newline make up the 60.
    const std::string sixty = "1 2 3 4 5 6 7 8" + std::string(34, ' ') + "9 10 11 12\n";  // 49 + rest
    const Case cases[] = {
        {"empty file", "", {}},
        {"full row", "1 2 3 4 5 6 7 8\n", {{1, 2, 3, 4, 5, 6, 7, 8}}},
        {"short row is padded with 0", "3 1\n", {{3, 1, 0, 0, 0, 0, 0, 0}}},
        {"comment is skipped", "/ intro\n2\n", {{2, 0, 0, 0, 0, 0, 0, 0}}},
        {"blank and garbage lines are rows of 0", "\nx\n", {{}, {}}},
        {"parsing stops at the first bad number", "1 x 3\n", {{1, 0, 0, 0, 0, 0, 0, 0}}},
        {"last line without newline", "1\n2", {{1}, {2}}},
        {"negative numbers are kept", "-1 0 -5\n", {{-1, 0, -5, 0, 0, 0, 0, 0}}},
        {"line of 60 characters is split after 49", sixty, {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 0, 0, 0, 0}}},
        {"line of exactly 49 characters is followed by an empty line",
         "1" + std::string(48, ' ') + "\n", {{1}, {}}},
        {"line of 48 characters is one row", "1" + std::string(47, ' ') + "\n", {{1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.text, "").rows, c.rows) << c.name;
    }
}

// The channel number may follow the mark directly or after several spaces, and a bare "#" opens a
// new pattern on the channel used last. Channel 2 is opened three times here and collects the
// notes 1, 2 and 5 as three patterns in file order, although channels 1 and 0 come in between.
TEST(PatternReader, PatternStartLinesOpenPatternsOnTheirChannel)
{
    const Loaded loaded = load("", "# 2\n1 4\n#\n2 4\n#1\n3 4\n#   0\n4 4\n# 2\n5 4\n");
    ASSERT_EQ(loaded.patterns.size(), 3u);
    EXPECT_EQ(loaded.patterns[0].size(), 1u);
    EXPECT_EQ(loaded.patterns[1].size(), 1u);
    ASSERT_EQ(loaded.patterns[2].size(), 3u);  // "# 2", "#" (keeps 2), "# 2"
    EXPECT_EQ(notes(loaded.patterns[2][0]), std::vector<std::int32_t>{1});
    EXPECT_EQ(notes(loaded.patterns[2][1]), std::vector<std::int32_t>{2});
    EXPECT_EQ(notes(loaded.patterns[2][2]), std::vector<std::int32_t>{5});
    EXPECT_EQ(notes(loaded.patterns[1][0]), std::vector<std::int32_t>{3});
    EXPECT_EQ(notes(loaded.patterns[0][0]), std::vector<std::int32_t>{4});
    EXPECT_EQ(loaded.problems, "");
}

// There is no earlier channel to keep here, so the bare "#" must start from 0.
TEST(PatternReader, FirstPatternWithoutNumberIsOnChannelZero)
{
    const Loaded loaded = load("", "#\n1 4\n");
    ASSERT_EQ(loaded.patterns.size(), 1u);
    EXPECT_EQ(notes(loaded.patterns[0][0]), std::vector<std::int32_t>{1});
}

// Channels come into being through pattern-start lines, so a file without one leaves the list
// empty, whatever the song rows ask for.
TEST(PatternReader, EmptyPatternFileGivesNoChannels)
{
    EXPECT_TRUE(load("1\n", "").patterns.empty());
    EXPECT_TRUE(load("1\n", "/ only a comment\n").patterns.empty());
}

// A line overwrites just the numbers it holds and the event is then a copy of the whole record.
// After "1 4" the line "7" gives note 7 with octave 4. After an envelope line the record's octave
// is -1, so the same "7" becomes an envelope event.
TEST(PatternReader, OneRecordPersistsThroughTheFile)
{
    struct Case {
        const char* name;
        std::string lines;
        std::vector<std::int32_t> notes;
        std::vector<std::int32_t> octaves;
    };
    const Case cases[] = {
        {"blank line repeats the previous note", "1 4\n\n2 5\n", {1, 1, 2}, {4, 4, 5}},
        {"unparsable line repeats the previous note", "1 4\nxyz\n", {1, 1}, {4, 4}},
        {"single number keeps the octave", "1 4\n7\n", {1, 7}, {4, 4}},
        {"single number after an envelope line is another envelope event", "1 4\n% 0.5 0.5\n7\n", {1, 1, 7}, {4, -1, -1}},
        {"note line with octave -2 is a volume event", "1 4\n3 -2\n", {1, 3}, {4, -2}},
        {"record carries over into the next pattern", "1 4\n# 0\n\n", {1}, {4}},
        {"comment lines add nothing", "1 4\n/ x\n2 4\n", {1, 2}, {4, 4}},
    };
    for (const Case& c : cases) {
        const Loaded loaded = load("", "# 0\n" + c.lines);
        ASSERT_FALSE(loaded.patterns.empty()) << c.name;
        EXPECT_EQ(notes(loaded.patterns[0][0]), c.notes) << c.name;
        EXPECT_EQ(octaves(loaded.patterns[0][0]), c.octaves) << c.name;
    }
    // The table looks at the first pattern only. Here the second pattern holds nothing but a blank
    // line, and its event must still repeat note 1 from the pattern before.
    const Loaded nextPattern = load("", "# 0\n1 4\n# 0\n\n");
    EXPECT_EQ(notes(nextPattern.patterns[0][1]), std::vector<std::int32_t>{1});
}

// The five lines build on each other, so their order matters: the volume event p[2] still carries
// the attack 0.125 of the line before it, and the last envelope line keeps the volume 0.75. The
// fractions are exact in binary, which is why plain equality works on the floats.
TEST(PatternReader, EnvelopeAndVolumeLinesSetOnlyTheirFields)
{
    const Loaded loaded = load("", "# 0\n% 0.25 0.5\n% 0.125\n!0.75\n! x\n%0 0\n");
    const Synthesizer::Pattern& p = loaded.patterns.at(0).at(0);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].octave, -1);
    EXPECT_EQ(p[0].attack, 0.25f);
    EXPECT_EQ(p[0].release, 0.5f);
    EXPECT_EQ(p[1].attack, 0.125f);  // a single number keeps the release
    EXPECT_EQ(p[1].release, 0.5f);
    EXPECT_EQ(p[2].octave, -2);
    EXPECT_EQ(p[2].volume, 0.75f);
    EXPECT_EQ(p[2].attack, 0.125f);
    EXPECT_EQ(p[3].volume, 0.75f);   // nothing parsed: a copy
    EXPECT_EQ(p[4].octave, -1);
    EXPECT_EQ(p[4].attack, 0.0f);
    EXPECT_EQ(p[4].volume, 0.75f);
}

// A line is cut before its kind is decided, so what is left over is read as a line of its own,
// even after a comment.
TEST(PatternReader, LongLinesAreSplitAfter49Characters)
{
    // 49 characters of note line, then "3 5": two events
    const std::string longLine = "1 4" + std::string(46, ' ') + "3 5\n";
    const Loaded loaded = load("", "# 0\n" + longLine);
    EXPECT_EQ(notes(loaded.patterns[0][0]), (std::vector<std::int32_t>{1, 3}));
    // a comment of exactly 49 characters is followed by an empty line: a repeated event
    const Loaded comment = load("", "# 0\n2 4\n/" + std::string(48, 'x') + "\n");
    EXPECT_EQ(notes(comment.patterns[0][0]), (std::vector<std::int32_t>{2, 2}));
}

TEST(PatternReader, EventsOutsideAPatternAreReportedOnceAndIgnored)
{
    const Loaded early = load("", "1 4\n2 4\n# 0\n3\n");
    EXPECT_EQ(notes(early.patterns[0][0]), std::vector<std::int32_t>{3});
    EXPECT_EQ(octaves(early.patterns[0][0]), std::vector<std::int32_t>{4});  // the record still moved on
    EXPECT_NE(early.problems.find("song.pat:1: event before the first pattern-start line"), std::string::npos)
        << early.problems;
    EXPECT_EQ(std::count(early.problems.begin(), early.problems.end(), '\n'), 1);
}

// Channels 8 and above hold patterns that rows never play; they are legal and read quietly. Only
// numbers outside 0 ... 255 are reported, and their patterns' events are dropped without the
// channel list growing to them.
TEST(PatternReader, ChannelsUpTo255AreAcceptedQuietlyAndOthersReported)
{
    struct Case {
        const char* channelLine;
        // An accepted channel stretches the list to its own number plus one, so "# 8" gives 9. A
        // refused one leaves the 2 entries made by channels 1 and 0.
        std::size_t channels;  // the channel list's length afterwards
        const char* problem;   // empty: nothing is reported
    };
    const Case cases[] = {
        {"# 8", 9, ""},
        {"# 9", 10, ""},
        {"# 255", 256, ""},
        {"# 256", 2, "song.pat:3: there is no channel 256 (channels are 0 to 255); the events of this pattern are ignored\n"},
        {"# 2000000000", 2, "song.pat:3: there is no channel 2000000000 (channels are 0 to 255); the events of this pattern are ignored\n"},
        {"# -1", 2, "song.pat:3: there is no channel -1 (channels are 0 to 255); the events of this pattern are ignored\n"},
    };
    for (const Case& c : cases) {
        const Loaded loaded = load("", std::string("# 1\n3 4\n") + c.channelLine + "\n1 4\n2 4\n# 0\n5 4\n");
        ASSERT_EQ(loaded.patterns.size(), c.channels) << c.channelLine;
        // The message names the file by its full path: compare from the file name on.
        const std::string problem = std::string(c.problem);
        const std::size_t name = loaded.problems.rfind("/song.pat:");
        // With no message the search finds nothing and the empty text is compared as it is.
        // Otherwise name + 1 steps over the slash.
        EXPECT_EQ(name == std::string::npos ? loaded.problems : loaded.problems.substr(name + 1), problem)
            << c.channelLine;
        EXPECT_EQ(notes(loaded.patterns[0].at(0)), std::vector<std::int32_t>{5}) << c.channelLine;
        EXPECT_EQ(notes(loaded.patterns[1].at(0)), std::vector<std::int32_t>{3}) << c.channelLine;
        // Only accepted channels have an entry beyond the first two, and channels - 1 is then the
        // tested channel itself.
        if (c.channels > 2) {
            EXPECT_EQ(notes(loaded.patterns[c.channels - 1].at(0)), (std::vector<std::int32_t>{1, 2})) << c.channelLine;
        }
    }
}

// In each case one of the two files exists, so a readable song must not leave half a song behind
// when its patterns are missing. The three lists have to stay the same length, here empty.
TEST(SongLoading, MissingFileLoadsNothingAndSaysWhy)
{
    SongFolder files;
    const std::string pat = files.write("a.pat", "# 0\n");
    const std::string sng = files.write("a.sng", "1\n");
    struct Case {
        std::string song;
        std::string patterns;
        std::string message;
    };
    const Case cases[] = {
        {(files.folder() / "missing.sng").string(), pat, "Cannot open song file \"" + (files.folder() / "missing.sng").string() + "\": No such file or directory\n"},
        {sng, (files.folder() / "missing.pat").string(), "Cannot open pattern file \"" + (files.folder() / "missing.pat").string() + "\": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        Synthesizer synth;
        testing::internal::CaptureStderr();
        synth.loadSong(c.song, c.patterns);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_TRUE(synth.songs.empty());
        EXPECT_TRUE(synth.patterns.empty());
        EXPECT_TRUE(synth.tempos.empty());
    }
}

// Both loads write to the same two file names, so the first song must already be in memory when
// the second replaces its files. The second pattern file uses channel 1 alone, which still gives a
// list of 2 channels.
TEST(SongLoading, EachCallAppendsOneSong)
{
    SongFolder files;
    QuietSynthesizer quiet;
    quiet.load(files, "1\n", "# 0\n1 4\n");
    quiet.load(files, "2\n3\n", "# 1\n1 4\n");
    ASSERT_EQ(quiet.synth.songs.size(), 2u);
    EXPECT_EQ(quiet.synth.songs[1].size(), 2u);
    EXPECT_EQ(quiet.synth.patterns[1].size(), 2u);
    EXPECT_EQ(quiet.synth.tempos, (std::vector<std::int32_t>{240, 240}));
}

// Renders the same song with and without patterns on channels 9 and 8 and expects equal samples.
// The extra patterns come first in the file but set only note and octave, which each played line
// sets again, so the running record carries nothing over into the sound.
TEST(PatternReader, PatternsOnChannelsAboveSevenNeverSound)
{
    const std::string song = "1 1\n2 1\n";
    const std::string played = pattern(0, "0 4") + pattern(0, "4 4") + pattern(1, "7 3");
    std::vector<std::int16_t> rendered[2];
    const std::string extra[2] = {"", pattern(9, "9 5") + pattern(8, "2 2")};
    for (int i = 0; i < 2; ++i) {
        SongFolder files;
        QuietSynthesizer quiet;
        quiet.load(files, song, extra[i] + played);
        quiet.render();
        ASSERT_EQ(quiet.synth.renderedSongs.size(), 1u);
        rendered[i] = quiet.synth.renderedSongs[0];
        EXPECT_EQ(quiet.problems.str(), "");
    }
    // Two empty renders would be equal as well, so this makes sure that there is something to
    // compare.
    ASSERT_FALSE(rendered[0].empty());
    EXPECT_TRUE(rendered[0] == rendered[1]);
}
