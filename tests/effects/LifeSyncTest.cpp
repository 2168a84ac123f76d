// The Life colours follow the music: VS_Life.glsl reads the drum hits of its sync table and
// the frame it is shown on from the grid's generation (frame 801 + generation, shown at sample
// frame * 882), and FS_Life.glsl colours the cells with that beat. These tests step hand-made
// grids at chosen generations and watch the colours of three cells, at both ends of scenes 2
// and 3, against hit frames worked out here from the table with the true sample positions.
#include "show/FullscreenQuad.h"
#include "show/ShowNumbers.h"
#include "effects/LifeSimulation.h"
#include "gl/RenderTarget.h"
#include "support/GlTestContext.h"
#include "support/ProgramRun.h"
#include "synth/Synthesizer.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int firstLifeFrame = 801;
constexpr unsigned generationWrap = 16384;

enum Lane { kick, snare, crash, sectionStart, laneCount };

struct SyncTable {
    int firstRow = -1;
    std::vector<std::array<unsigned, laneCount>> rows;
};

SyncTable readSyncTable(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = text.str();
    SyncTable table;
    std::smatch match;
    if (std::regex_search(source, match, std::regex(R"(const int SYNC_FIRST_ROW = (\d+);)")))
        table.firstRow = std::stoi(match[1]);
    const std::regex entry(R"(uvec4\(0x([0-9a-f]+)u, 0x([0-9a-f]+)u, 0x([0-9a-f]+)u, 0x([0-9a-f]+)u\))");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), entry); it != std::sregex_iterator(); ++it) {
        std::array<unsigned, laneCount> row{};
        for (int lane = 0; lane < laneCount; ++lane)
            row[lane] = static_cast<unsigned>(std::stoul((*it)[lane + 1], nullptr, 16));
        table.rows.push_back(row);
    }
    return table;
}

// The frames on screen when the lane's hits sound: a hit on tick t of row r begins at sample
// (16 r + t) * 2756, which sounds while frame sample / 882 is shown.
std::set<int> hitFrames(const SyncTable& table, std::initializer_list<Lane> lanes)
{
    std::set<int> frames;
    for (size_t index = 0; index < table.rows.size(); ++index)
        for (Lane lane : lanes)
            for (int tick = 0; tick < 16; ++tick)
                if ((table.rows[index][lane] >> tick) & 1u) {
                    const long sample = ((table.firstRow + static_cast<long>(index)) * 16 + tick) * samplesPerTick;
                    frames.insert(static_cast<int>(sample / samplesPerFrame));
                }
    return frames;
}

// The instruments of the drum lanes as the song files write them: their channel and the
// sustain levels of their note-ons.
struct LaneInstrument {
    Lane lane;
    int channel;
    std::vector<float> levels;
};
const LaneInstrument laneInstruments[] = {
    {kick, 2, {0.3f, 0.2f}},  // triangle: the kick, and the lighter kick of the build-up
    {snare, 3, {0.001f}},     // noise: the snare (not its ghost notes)
    {crash, 3, {0.0007f}},    // noise: the crashes
};

// Per row of the song, per lane, bit t set where a hit begins on tick t: a note-on of the
// lane's instrument, unless one began on the tick before (the kick falls in pitch on its second
// tick). The level a note plays at is the channel's last volume event, which may lie in an
// earlier row.
std::vector<std::array<unsigned, laneCount>> songHits(const Synthesizer& song)
{
    std::vector<std::array<unsigned, laneCount>> rows(song.songs.at(0).size());
    for (const LaneInstrument& instrument : laneInstruments) {
        float level = 0.0f;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const int number = song.songs[0][row][static_cast<std::size_t>(instrument.channel)];
            const auto& pattern = song.patterns.at(0).at(static_cast<std::size_t>(instrument.channel))
                                      .at(static_cast<std::size_t>(std::max(number, 1) - 1));
            int tick = 0;
            bool previousBegan = false;
            for (const PatternEvent& event : pattern) {
                if (event.octave == PatternEvent::volumeKind)
                    level = event.volume;
                if (event.octave < 0)
                    continue;
                const bool noteOn = event.note >= 0;
                const bool ofLane = std::find(instrument.levels.begin(), instrument.levels.end(), level) !=
                                    instrument.levels.end();
                const bool began = noteOn && ofLane && !previousBegan;
                if (began)
                    rows[row][instrument.lane] |= 1u << tick;
                previousBegan = began;
                ++tick;
            }
        }
    }
    return rows;
}

std::string listed(const std::set<int>& frames)
{
    std::string text = "{";
    for (int frame : frames)
        text += " " + std::to_string(frame);
    return text + " }";
}

float sumOf(const std::vector<float>& texels, int x, int y)
{
    const float* t = &texels[static_cast<size_t>((y * 32 + x) * 4)];
    return t[0] + t[1] + t[2];
}

// Cells watched: a live block cell, a cell that has just died and glows as an ember, and a cell
// dead for long. Both dead ones lie by the middle, which the wave reaches at once.
struct Watched {
    float live;
    float ember;
    float longDead;
};

}  // namespace

class LifeSyncTest : public GlTest {
protected:
    void TearDown() override { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

    // The colours of `frame`: one step from a grid of the generation before it, all cells 10
    // generations old (none quiet enough for gliders to be dropped in), a block at (4, 4), a lone
    // live cell at (16, 16) that dies, and (15, 15) dead for 200 generations.
    Watched coloursOf(int frame) { return coloursOf(frame, life); }

    Watched coloursOf(int frame, LifeSimulation& simulation)
    {
        const unsigned before = (static_cast<unsigned>(frame - firstLifeFrame) + generationWrap - 1) % generationWrap;
        std::vector<float> texels(32 * 32 * 4, 0.0f);
        auto set = [&](int x, int y, bool alive, unsigned age) {
            texels[static_cast<size_t>((y * 32 + x) * 4 + 3)] =
                2.0f + static_cast<float>(before * 512u + (alive ? 256u : 0u) + age);
        };
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                set(x, y, false, 10);
        for (auto [x, y] : {std::pair{4, 4}, {5, 4}, {4, 5}, {5, 5}})
            set(x, y, true, 10);
        set(16, 16, true, 10);
        set(15, 15, false, 200);
        glBindTexture(GL_TEXTURE_2D, target.texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 32, 32, GL_RGBA, GL_FLOAT, texels.data());
        simulation.step(quad.quadBuffer, target, quad.quadVertexArray);
        const auto next = readTexture(target.texture, 32, 32);
        return {sumOf(next, 4, 4), sumOf(next, 16, 16), sumOf(next, 15, 15)};
    }

    // The frames after `first` up to `last` whose watched colour is brighter than on the frame
    // before.
    std::set<int> risingFrames(int first, int last, float Watched::*cell)
    {
        std::set<int> rising;
        float previous = coloursOf(first).*cell;
        for (int frame = first + 1; frame <= last; ++frame) {
            const float now = coloursOf(frame).*cell;
            if (now > previous + 1e-5f)
                rising.insert(frame);
            previous = now;
        }
        return rising;
    }

    static std::set<int> within(const std::set<int>& frames, int first, int last)
    {
        return {frames.lower_bound(first), frames.upper_bound(last)};
    }

    FullscreenQuad quad;
    RenderTarget target{32, 32};
    LifeSimulation life{"src/VS_Life.glsl", "src/FS_Life.glsl", "src/VS_LifeShade.glsl", "src/FS_LifeShade.glsl"};
};

TEST_F(LifeSyncTest, TheSyncTableCoversTheSongRowsOfScenes2And3)
{
    const SyncTable table = readSyncTable("src/VS_Life.glsl");
    // Frame 801 is shown at sample 706482, in row 16; frame 2400 at 2116800, past the song's
    // last row, 47.
    EXPECT_EQ(table.firstRow, 16);
    EXPECT_EQ(table.rows.size(), 32u);
}

// Both ends of scene 2 (frames 801 and 1600) and of scene 3 (1601 and 2400). Known hits: the
// crashes that open rows 16, 32 and 47 begin at samples 705536, 1411072 and 2072512, which
// sound during frames 799, 1599 and 2349; an approximation of 50 frames a row would put the
// last at 2350.
TEST_F(LifeSyncTest, ColoursAnswerTheHitsOnTheFramesTheySoundOnAtBothEndsOfScenes2And3)
{
    const SyncTable table = readSyncTable("src/VS_Life.glsl");
    ASSERT_EQ(table.rows.size(), 32u);
    const std::set<int> waves = hitFrames(table, {crash, sectionStart});
    EXPECT_TRUE(waves.count(799) && waves.count(1599) && waves.count(2349));
    EXPECT_FALSE(waves.count(2350));

    const struct {
        int first;
        int last;
    } ends[] = {{firstLifeFrame, 850}, {1560, 1640}, {2340, 2400}};
    for (const auto& end : ends) {
        SCOPED_TRACE(testing::Message() << "frames " << end.first << "-" << end.last);
        auto hits = [&](std::initializer_list<Lane> lanes) {
            return within(hitFrames(table, lanes), end.first + 1, end.last);
        };
        ASSERT_FALSE(hits({kick}).empty());
        EXPECT_EQ(risingFrames(end.first, end.last, &Watched::live), hits({kick})) << "live cells flare on the kicks";
        // The ember fades after a snare while the dead brighten on a kick, so on a kick soon
        // after a snare it may grow darker.
        const std::set<int> ember = risingFrames(end.first, end.last, &Watched::ember);
        const std::set<int> snares = hits({snare});
        const std::set<int> anyHit = hits({kick, snare, crash, sectionStart});
        EXPECT_TRUE(std::includes(ember.begin(), ember.end(), snares.begin(), snares.end()))
            << "embers flare on the snares " << listed(snares) << "; they rise on " << listed(ember);
        EXPECT_TRUE(std::includes(anyHit.begin(), anyHit.end(), ember.begin(), ember.end()))
            << "embers rise only on hits " << listed(anyHit) << "; they rise on " << listed(ember);
        EXPECT_EQ(risingFrames(end.first, end.last, &Watched::longDead), hits({kick, crash, sectionStart}))
            << "the dead breathe with the kicks and are lit by the waves of crashes and section starts";
    }
}

TEST_F(LifeSyncTest, AKickFlareEasesBackOverAFewFrames)
{
    // The kick of row 17, tick 0 (sample 749632) sounds during frame 849; the next kick is on
    // frame 880 and no crash or section start comes near.
    const float flare = coloursOf(849).live;
    const float rest = coloursOf(848).live;
    ASSERT_GT(flare, rest);
    float previous = flare;
    for (int frame = 850; frame < 856; ++frame) {
        const float now = coloursOf(frame).live;
        EXPECT_LT(now, previous) << "frame " << frame;
        EXPECT_GT(now, rest - 1e-5f) << "frame " << frame;
        previous = now;
    }
    EXPECT_LT(coloursOf(856).live - rest, 0.1f * (flare - rest)) << "still flaring after 7 frames";
}

// Rows 24, 31 and 40 open a section without a crash. Their wave is the only difference between
// the shader and a copy whose table lacks those three section starts: the same light before
// the row begins, more on the long dead from the frame on which its first tick sounds, fading
// over the frames after.
TEST_F(LifeSyncTest, ASectionStartWithoutACrashLightsTheDeadWithAWave)
{
    std::string withoutSections = readFile("src/VS_Life.glsl");
    const int rows[] = {24, 31, 40};
    for (int row : rows) {
        // The table's line of the row ends its entry with the section-start lane.
        const std::string entryEnd = "0x0001u),  // " + std::to_string(row) + " ";
        const std::size_t at = withoutSections.find(entryEnd);
        ASSERT_NE(at, std::string::npos) << "no section start in row " << row;
        withoutSections.replace(at, 7, "0x0000u");
    }
    TempDirectory scratch;
    std::ofstream(scratch.path / "VS_Life.glsl") << withoutSections;
    LifeSimulation noSectionStarts{(scratch.path / "VS_Life.glsl").string(), "src/FS_Life.glsl",
                                   "src/VS_LifeShade.glsl", "src/FS_LifeShade.glsl"};

    for (int row : rows) {
        const int first = row * 16 * samplesPerTick / samplesPerFrame;  // tick 0 sounds on this frame
        SCOPED_TRACE(testing::Message() << "row " << row << ", frame " << first);
        for (int frame = first - 3; frame < first; ++frame)
            EXPECT_FLOAT_EQ(coloursOf(frame).longDead, coloursOf(frame, noSectionStarts).longDead) << frame;
        float previousLight = 0.0f;
        for (int frame = first; frame < first + 12; frame += 4) {
            const float light = coloursOf(frame).longDead - coloursOf(frame, noSectionStarts).longDead;
            EXPECT_GT(light, 0.02f) << "no wave on frame " << frame;
            if (frame > first)
                EXPECT_LT(light, previousLight) << "the wave does not fade on frame " << frame;
            previousLight = light;
        }
    }
}

// The table is written by the score script; here it is held against the song files the
// synthesizer really plays, so that a script that reads its own score wrongly cannot agree with
// itself alone.
TEST_F(LifeSyncTest, TheTablesDrumHitsAreTheNoteOnsOfTheSongFiles)
{
    const SyncTable table = readSyncTable("src/VS_Life.glsl");
    Synthesizer song;
    song.problems.out = nullptr;
    song.loadSong("res/korvane.sng", "res/korvane.pat");
    ASSERT_EQ(song.songs.size(), 1u);
    const auto hits = songHits(song);
    ASSERT_GE(hits.size(), static_cast<std::size_t>(table.firstRow) + table.rows.size());
    for (std::size_t index = 0; index < table.rows.size(); ++index) {
        const std::size_t row = static_cast<std::size_t>(table.firstRow) + index;
        for (Lane lane : {kick, snare, crash})
            EXPECT_EQ(table.rows[index][lane], hits[row][lane]) << "row " << row << ", lane " << lane;
    }
}
