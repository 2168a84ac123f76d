/*
 * Checks how a clip is chosen and given its sound. parseCaptureArguments reads --from and --to,
 * and soundOfFrames cuts the matching samples from the song; both count the first and the last
 * frame as part of the clip.
 */
#include "capture/CaptureOptions.h"
#include "capture/VideoCapture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(CaptureRangeTest, FromAndToChooseAClip)
{
    const CaptureOptions clip = parseCaptureArguments({"--out", "v.mp4", "--from", "1200", "--to", "1450"});
    EXPECT_EQ(clip.firstFrame, 1200);
    EXPECT_EQ(clip.lastVideoFrame, 1450);
    EXPECT_TRUE(clip.rangeGiven);

    const CaptureOptions sound = parseCaptureArguments({"--wav", "s.wav", "--from", "801"});
    EXPECT_EQ(sound.firstFrame, 801);
    EXPECT_EQ(sound.lastVideoFrame, 2400);

    // For pictures the range is written out as a list of frames, as if given with --frames.
    const CaptureOptions pictures = parseCaptureArguments({"--png", "dir", "--from", "5", "--to", "7"});
    EXPECT_EQ(pictures.pngFrames, (std::vector<int>{5, 6, 7}));

    const CaptureOptions whole = parseCaptureArguments({"--out", "v.mp4"});
    EXPECT_EQ(whole.firstFrame, 0);
    EXPECT_FALSE(whole.rangeGiven);

    // --to and --last-frame set the same end, so using both counts as giving it twice.
    const struct {
        std::vector<std::string> arguments;
        const char* messagePart;
    } refused[] = {
        {{"--out", "v.mp4", "--from", "20", "--to", "10"}, "ends before it starts"},
        {{"--out", "v.mp4", "--from", "2401"}, "out of range"},
        {{"--out", "v.mp4", "--from", "1", "--from", "2"}, "--from is given twice"},
        {{"--out", "v.mp4", "--to", "1", "--last-frame", "2"}, "given twice"},
        {{"--png", "d", "--frames", "1", "--from", "0"}, "give one of them"},
        {{"--from", "3"}, "nothing to do"},
    };
    for (const auto& c : refused) {
        try {
            parseCaptureArguments(c.arguments);
            ADD_FAILURE() << "accepted " << testing::PrintToString(c.arguments);
        } catch (const CaptureArgumentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos) << error.what();
        }
    }
}

// 882 samples a frame; the song ends inside frame 3 here.
TEST(CaptureRangeTest, AClipsSoundIsTheSongUnderItsFramesThenSilence)
{
    // Each sample holds its index plus one, so a value tells where in the song it came from.
    std::vector<std::int16_t> song(882 * 3 + 100);
    std::iota(song.begin(), song.end(), std::int16_t{1});
    const std::vector<std::int16_t> middle = soundOfFrames(song, 1, 2);
    ASSERT_EQ(middle.size(), 2u * 882);
    // Frame 1 starts at index 882, hence 883; frame 2 ends at index 2645, hence 2646.
    EXPECT_EQ(middle.front(), 883);
    EXPECT_EQ(middle.back(), 882 * 3);
    const std::vector<std::int16_t> end = soundOfFrames(song, 3, 4);
    ASSERT_EQ(end.size(), 2u * 882);
    // Frame 3 finds only 100 samples left, so end[99] is the song's last one and silence starts at
    // end[100].
    EXPECT_EQ(end[99], 882 * 3 + 100);
    EXPECT_EQ(end[100], 0);
    // A clip wholly past the end of the song still gets its full 882 samples.
    EXPECT_EQ(soundOfFrames(song, 9, 9), std::vector<std::int16_t>(882, 0));
}

}  // namespace
