#include "StudioWorkspace.h"
#include "capture/FrameReader.h"
#include "studio/FrameTimeline.h"
#include "studio/Studio.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Picture = std::vector<std::uint8_t>;

// The Life shader with its rare births made far more frequent, another rule for the automaton;
// empty when the constant is not where it was.
std::string lifeShaderWithMoreBirths(const std::string& original)
{
    const std::string rule = "const uint NOISE_BIRTHS = 45u;";
    const std::size_t at = original.find(rule);
    if (at == std::string::npos)
        return {};
    std::string edited = original;
    edited.replace(at, rule.size(), "const uint NOISE_BIRTHS = 400u;");
    return edited;
}

// Metaballs replaced by diagonal stripes: another first generation for the automaton.
const char* stripedMetaballs = R"(#version 330 core
out vec4 fragColor;
void main()
{
    vec2 p = floor(gl_FragCoord.xy);
    fragColor = vec4(mod(p.x + 2.0 * p.y, 3.0) < 1.0 ? 1.0 : 0.05, 0.4, 0.2, 1.0);
}
)";

// A pixelizer that compiles but cannot link: it calls a function that is declared, never defined.
const char* unlinkablePixelizer = R"(#version 330 core
out vec4 fragColor;
vec4 colourDefinedNowhere();
void main() { fragColor = colourDefinedNowhere(); }
)";

// The studio runs in a copy of the show's files, which the tests edit, as its working directory.
class StudioReloadTest : public StudioWorkspace {
protected:
    // The picture of the studio's current frame.
    Picture picture(Studio& studio)
    {
        studio.drawCurrentFrame();
        return reader.readUpright();
    }

    // Edits a file in place. The watcher compares sizes and times in nanoseconds, so an edit
    // is seen however soon it follows the previous one.
    void edit(const std::string& path, const std::string& text) { write(path, text); }

    FrameReader reader{frameWidth, frameHeight};
};

TEST_F(StudioReloadTest, ABrokenShaderKeepsTheLastGoodPictureAndAFixBringsTheNewOne)
{
    Studio studio(pausedAt(780));
    const Picture before = picture(studio);
    const std::string original = readFile(files.path / "src/FS_Pixelizer.glsl");

    testing::internal::CaptureStderr();
    edit("src/FS_Pixelizer.glsl", original + "\nthis line is not GLSL\n");
    studio.reloadChangedFiles();
    const std::string failure = testing::internal::GetCapturedStderr();
    EXPECT_NE(failure.find("Shader compilation failed: src/FS_Pixelizer.glsl (compiler log above)"), std::string::npos)
        << failure;
    EXPECT_NE(failure.find("program in use stays"), std::string::npos) << failure;
    EXPECT_NE(studio.title().find("FAILING src/FS_Pixelizer.glsl"), std::string::npos) << studio.title();
    EXPECT_EQ(picture(studio), before);

    testing::internal::CaptureStdout();
    edit("src/FS_Pixelizer.glsl", magentaPixelizer);
    studio.reloadChangedFiles();
    const std::string success = testing::internal::GetCapturedStdout();
    EXPECT_NE(success.find("rebuilt the pixelizer program"), std::string::npos) << success;
    EXPECT_EQ(studio.title().find("FAILING"), std::string::npos) << studio.title();
    const Picture after = picture(studio);
    const std::size_t middle = (static_cast<std::size_t>(frameHeight / 2) * frameWidth + frameWidth / 2) * 4;
    EXPECT_EQ(Picture(after.begin() + middle, after.begin() + middle + 4), (Picture{255, 0, 255, 255}));
}

// The pixelizer draws every pixel of every frame of scene 1, burning or not: its edits show in
// the whole window from the first frame on.
TEST_F(StudioReloadTest, APixelizerEditShowsInTheWholeFirstFrame)
{
    Studio studio(pausedAt(0));
    testing::internal::CaptureStdout();
    edit("src/FS_Pixelizer.glsl", magentaPixelizer);
    studio.reloadChangedFiles();
    const std::string success = testing::internal::GetCapturedStdout();
    EXPECT_NE(success.find("rebuilt the pixelizer program"), std::string::npos) << success;
    const Picture shown = picture(studio);
    const Picture magenta{255, 0, 255, 255};
    EXPECT_EQ(Picture(shown.begin(), shown.begin() + 4), magenta) << "top left corner";
    const std::size_t middle = (static_cast<std::size_t>(frameHeight / 2) * frameWidth + frameWidth / 2) * 4;
    EXPECT_EQ(Picture(shown.begin() + middle, shown.begin() + middle + 4), magenta) << "centre";
}

// The automaton's generations come from the metaballs picture of frame 800; after a metaballs
// edit the saved ones are wrong and a seek must not use them.
TEST_F(StudioReloadTest, AMetaballsEditDropsTheAutomatonsSavedGenerations)
{
    Picture edited;
    {
        Studio studio(pausedAt(1200));
        const Picture before = picture(studio);
        testing::internal::CaptureStdout();
        edit("src/FS_Metaballs.glsl", stripedMetaballs);
        studio.reloadChangedFiles();
        const std::string line = testing::internal::GetCapturedStdout();
        EXPECT_NE(line.find("saved generations are dropped"), std::string::npos) << line;
        edited = picture(studio);
        EXPECT_NE(edited, before);
        studio.seek(1300);
        picture(studio);
        studio.seek(1200);  // back, past the snapshots made before the edit
        EXPECT_EQ(picture(studio), edited);
    }
    Studio fresh(pausedAt(1200));
    EXPECT_EQ(picture(fresh), edited);
}

// After an edit that drops the saved generations, new ones are saved as the automaton is
// replayed and in idle time: seeks back find one near instead of replaying from the seed. The
// pictures would be right either way; the count of replayed steps shows the difference.
TEST_F(StudioReloadTest, GenerationsAreSavedAgainAfterAnEditThatDropsThem)
{
    const std::string original = readFile(files.path / "src/FS_Life.glsl");
    const std::string edited = lifeShaderWithMoreBirths(original);
    ASSERT_FALSE(edited.empty()) << "the Life shader's rare-birth constant moved";
    const std::vector<int> seeksBack = {1000, 1900, 1300, 2200, 1650};
    const long mostPerSeek = FramePlayer::snapshotInterval - 1;

    Studio studio(pausedAt(1200), testClock());
    picture(studio);
    testing::internal::CaptureStdout();
    edit("src/FS_Life.glsl", edited);
    studio.reloadChangedFiles();
    testing::internal::GetCapturedStdout();
    // Replayed once up to the end, saving on the way.
    studio.seek(lastFrame);
    picture(studio);
    long before = studio.framePlayer().replayedSteps();
    for (int frame : seeksBack) {
        studio.seek(frame);
        picture(studio);
    }
    EXPECT_LE(studio.framePlayer().replayedSteps() - before, static_cast<long>(seeksBack.size()) * mostPerSeek);

    // Again, now made in idle time: paused, each turn of the loop saves one more generation.
    testing::internal::CaptureStdout();
    edit("src/FS_Life.glsl", original);
    studio.reloadChangedFiles();
    testing::internal::GetCapturedStdout();
    for (int turn = 0; turn < 2 * lastFrame / FramePlayer::snapshotInterval; ++turn)
        studio.runOnce();
    before = studio.framePlayer().replayedSteps();
    for (int frame : seeksBack) {
        studio.seek(frame);
        picture(studio);
    }
    EXPECT_LE(studio.framePlayer().replayedSteps() - before, static_cast<long>(seeksBack.size()) * mostPerSeek);
}

// Rows from the one playing at frame 1000 on are replaced by rows asking for a pattern that
// channel 0 lacks (the reader's usual FILE:LINE message) and silence elsewhere.
TEST_F(StudioReloadTest, ASongEditChangesTheMusicFromTheCurrentPositionOn)
{
    constexpr int frame = 1000;
    Studio studio(pausedAt(frame));
    const std::vector<std::int16_t> old = studio.soundtrack().synthesizer().renderedSongs.at(0);
    const int row = studio.soundtrack().rowAtFrame(frame);

    std::istringstream lines(readFile(files.path / "res/korvane.sng"));
    std::string text;
    int rowsSeen = 0;
    int firstEditedLine = 0;
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        if (!line.empty() && line[0] != '/' && rowsSeen++ >= row) {
            line = "99 0 0 0 0 0 0 0";
            firstEditedLine = firstEditedLine == 0 ? lineNumber : firstEditedLine;
        }
        text += line + "\n";
    }
    testing::internal::CaptureStderr();
    edit("res/korvane.sng", text);
    studio.reloadChangedFiles();
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("res/korvane.sng:" + std::to_string(firstEditedLine) + ": "), std::string::npos) << messages;

    Synthesizer expected;
    expected.problems.out = nullptr;
    expected.loadSong("res/korvane.sng", "res/korvane.pat");
    expected.renderSongs();
    const std::vector<std::int16_t>& song = studio.soundtrack().synthesizer().renderedSongs.at(0);
    EXPECT_EQ(song, expected.renderedSongs.at(0));
    const auto position = static_cast<std::ptrdiff_t>(frame) * samplesPerFrame;
    ASSERT_EQ(song.size(), old.size());
    EXPECT_FALSE(std::equal(song.begin() + position, song.end(), old.begin() + position));

    if (!studio.soundtrack().hasStream())
        GTEST_SKIP() << "no sound device: the stream part needs OpenAL (ALSOFT_DRIVERS=null)";
    EXPECT_EQ(studio.soundtrack().streamSource(), &studio.soundtrack().synthesizer());
    EXPECT_EQ(studio.soundtrack().synthesizer().playPosition, position);
    studio.execute(StudioCommand::TogglePause);
    const auto playedOn = [&] { return studio.soundtrack().playedMicroseconds() > microsecondsAtFrame(frame); };
    EXPECT_TRUE(StudioWorkspace::waitUntil(playedOn));
    const std::int64_t played = studio.soundtrack().playedMicroseconds();
    studio.execute(StudioCommand::TogglePause);
    EXPECT_GE(played, microsecondsAtFrame(frame));
    EXPECT_LT(played, microsecondsAtFrame(frame) + 5000000);
}

// Compiling is not building: a program that fails to link is a failure like one that fails to
// compile, named in the title, and the last good program goes on drawing.
TEST_F(StudioReloadTest, AShaderThatCompilesButDoesNotLinkIsAFailure)
{
    Studio studio(pausedAt(700));
    const Picture before = picture(studio);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    edit("src/FS_Pixelizer.glsl", unlinkablePixelizer);
    studio.reloadChangedFiles();
    const std::string failure = testing::internal::GetCapturedStderr();
    const std::string success = testing::internal::GetCapturedStdout();
    EXPECT_EQ(success.find("rebuilt"), std::string::npos) << success;
    EXPECT_NE(failure.find("program in use stays"), std::string::npos) << failure;
    EXPECT_NE(studio.title().find("FAILING"), std::string::npos) << studio.title();
    EXPECT_NE(studio.title().find("src/FS_Pixelizer.glsl"), std::string::npos) << studio.title();
    EXPECT_EQ(picture(studio), before);
}

// The automaton's rule is in its own shader: after an edit of it the saved generations were
// made by the old rule, and the picture must be the one a studio started on the new rule shows.
TEST_F(StudioReloadTest, ALifeRuleEditDropsTheSavedGenerations)
{
    const std::string original = readFile(files.path / "src/FS_Life.glsl");
    const std::string edited = lifeShaderWithMoreBirths(original);
    ASSERT_FALSE(edited.empty()) << "the Life shader's rare-birth constant moved";

    Picture afterEdit;
    {
        Studio studio(pausedAt(1200));
        const Picture before = picture(studio);
        testing::internal::CaptureStdout();
        edit("src/FS_Life.glsl", edited);
        studio.reloadChangedFiles();
        const std::string line = testing::internal::GetCapturedStdout();
        EXPECT_NE(line.find("saved generations are dropped"), std::string::npos) << line;
        afterEdit = picture(studio);
        EXPECT_NE(afterEdit, before) << "the edited rule changes nothing by frame 1200";
    }
    Studio fresh(pausedAt(1200));
    EXPECT_EQ(picture(fresh), afterEdit);
}

// A song edit while the music plays: the new song goes on playing from where the old one was.
TEST_F(StudioReloadTest, ASongEditWhilePlayingKeepsTheMusicPlaying)
{
    StudioOptions options;
    options.startFrame = 1000;
    Studio studio(options);
    if (!studio.soundtrack().hasStream())
        GTEST_SKIP() << "no sound device: the stream part needs OpenAL (ALSOFT_DRIVERS=null)";
    ASSERT_TRUE(studio.soundtrack().playing());

    testing::internal::CaptureStdout();
    edit("res/korvane.sng", readFile(files.path / "res/korvane.sng") + "// edited while playing\n");
    studio.reloadChangedFiles();
    const std::string line = testing::internal::GetCapturedStdout();
    EXPECT_NE(line.find("the song was read and rendered again"), std::string::npos) << line;
    EXPECT_FALSE(studio.paused());
    EXPECT_TRUE(studio.soundtrack().playing());
    EXPECT_GE(studio.soundtrack().playedMicroseconds(), microsecondsAtFrame(1000));
}

}  // namespace
