/*
 * Checks how command line text becomes capture settings. parseFrameList turns a list such as
 * "0,400-402" into frame numbers, and parseCaptureArguments handles the whole command line, with
 * frame numbers running from 0 to 2400. Both refuse bad input by throwing CaptureArgumentError,
 * and the tests look for a telling part of the message, so the rest of its wording may change
 * freely.
 */
#include "capture/CaptureOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The result is sorted and free of duplicates, whatever the order of the items: "3,1-4,3" gives 1,
// 2, 3, 4. Ranges include both ends, and the limit of 2400 is itself a valid frame.
TEST(FrameListTest, AcceptedLists)
{
    const struct {
        const char* list;
        std::vector<int> frames;
    } cases[] = {
        {"0", {0}},
        {"2400", {2400}},
        {"5,1,3", {1, 3, 5}},
        {"10-12", {10, 11, 12}},
        {"7-7", {7}},
        {"0,400-402,2400", {0, 400, 401, 402, 2400}},
        {"3,1-4,3", {1, 2, 3, 4}},
        {"0007", {7}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseFrameList(c.list, 2400), c.frames) << c.list;
}

// A number too large even for 64 bits must be reported as out of range, not wrap round to a valid
// frame. An empty list has its own message, while an empty item between or after commas is quoted
// as a bad item.
TEST(FrameListTest, RejectedListsSayWhatIsWrong)
{
    const struct {
        const char* list;
        const char* messagePart;
    } cases[] = {
        {"", "empty"},
        {"2401", "out of range"},
        {"0-2401", "out of range"},
        {"99999999999999999999", "out of range"},
        {"-3", "bad frame list item \"-3\""},
        {"1,,2", "bad frame list item \"\""},
        {"1,", "bad frame list item \"\""},
        {"a", "bad frame list item \"a\""},
        {"1.5", "bad frame list item \"1.5\""},
        {" 1", "bad frame list item \" 1\""},
        {"+1", "bad frame list item \"+1\""},
        {"5-3", "ends before it starts"},
        {"1-2-3", "bad frame list item \"1-2-3\""},
        {"4-", "bad frame list item \"4-\""},
    };
    for (const auto& c : cases) {
        try {
            parseFrameList(c.list, 2400);
            // ADD_FAILURE records the failure without leaving the loop, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted \"" << c.list << "\"";
        } catch (const CaptureArgumentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos)
                << "\"" << c.list << "\": " << error.what();
        }
    }
}

// The options may come in either order, and the frames arrive sorted although they were given as
// "3,1".
TEST(CaptureArgumentsTest, PngWithFrames)
{
    const CaptureOptions options = parseCaptureArguments({"--png", "out dir", "--frames", "3,1"});
    EXPECT_EQ(options.pngDirectory, "out dir");
    EXPECT_EQ(options.pngFrames, (std::vector<int>{1, 3}));
    EXPECT_FALSE(options.showHelp);

    const CaptureOptions reversed = parseCaptureArguments({"--frames", "2400", "--png", "d"});
    EXPECT_EQ(reversed.pngDirectory, "d");
    EXPECT_EQ(reversed.pngFrames, (std::vector<int>{2400}));
}

// Outputs not asked for stay empty strings. Frame 0 is a valid last frame, so it must not be taken
// for "not given" and replaced by 2400.
TEST(CaptureArgumentsTest, VideoAndSoundtrack)
{
    const CaptureOptions whole = parseCaptureArguments({"--out", "demo.mp4"});
    EXPECT_EQ(whole.videoOutput, "demo.mp4");
    EXPECT_EQ(whole.lastVideoFrame, 2400) << "the whole show unless asked otherwise";
    EXPECT_EQ(whole.wavOutput, "");
    EXPECT_EQ(whole.pngDirectory, "");

    const CaptureOptions shorter = parseCaptureArguments({"--last-frame", "9", "--out", "v.mp4", "--wav", "s.wav"});
    EXPECT_EQ(shorter.lastVideoFrame, 9);
    EXPECT_EQ(shorter.wavOutput, "s.wav");
    EXPECT_EQ(parseCaptureArguments({"--out", "v.mp4", "--last-frame", "0"}).lastVideoFrame, 0);
    EXPECT_FALSE(whole.windowed) << "full screen unless asked otherwise";
    EXPECT_TRUE(parseCaptureArguments({"--out", "v.mp4", "--windowed"}).windowed);
}

// Help needs no output option beside it, whereas an empty command line is refused with "nothing to
// do".
TEST(CaptureArgumentsTest, Help)
{
    EXPECT_TRUE(parseCaptureArguments({"--help"}).showHelp);
    EXPECT_TRUE(parseCaptureArguments({"-h"}).showHelp);
}

// An option at the end of the line lacks its value, while an empty string is a value that the
// option itself refuses, so the two get different messages. Options that depend on each other are
// refused when one stands alone. The value of --last-frame is held to the rules of frame lists,
// which is why "-1" is called a bad frame list item.
TEST(CaptureArgumentsTest, RejectedCommandLines)
{
    const struct {
        std::vector<std::string> arguments;
        const char* messagePart;
    } cases[] = {
        {{}, "nothing to do"},
        {{"--png", "d"}, "--png needs --frames"},
        {{"--frames", "1"}, "--frames needs --png"},
        {{"--png"}, "option --png needs a value"},
        {{"--png", "d", "--frames"}, "option --frames needs a value"},
        {{"--png", "", "--frames", "1"}, "--png needs a directory"},
        {{"--png", "d", "--frames", "1", "--fast"}, "unknown argument \"--fast\""},
        {{"d"}, "unknown argument \"d\""},
        {{"--png", "d", "--frames", "3000"}, "out of range"},
        {{"--out"}, "option --out needs a value"},
        {{"--out", ""}, "--out needs a file name"},
        {{"--wav", ""}, "--wav needs a file name"},
        {{"--out", "v.mp4", "--last-frame", "2401"}, "out of range"},
        {{"--out", "v.mp4", "--last-frame", "-1"}, "bad frame list item"},
        {{"--last-frame", "10"}, "--last-frame needs --out"},
        {{"--wav", "s.wav", "--last-frame", "10"}, "--last-frame needs --out"},
        {{"--out", "v.mp4", "--frames", "1"}, "--frames needs --png"},
    };
    for (const auto& c : cases) {
        try {
            parseCaptureArguments(c.arguments);
            ADD_FAILURE() << "accepted " << testing::PrintToString(c.arguments);
        } catch (const CaptureArgumentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos)
                << testing::PrintToString(c.arguments) << ": " << error.what();
        }
    }
}

}  // namespace
