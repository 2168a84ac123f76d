/*
 * Feeds argument lists to parseStudioArguments and checks either the options it returns or the
 * message of the StudioArgumentError it throws. Both tests walk a table with non-fatal checks, so
 * a failed check does not hide the later cases.
 */
#include "studio/StudioOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StudioOptionsTest, AcceptedCommandLines)
{
    // The empty list pins the defaults, and "0042" must be read as decimal 42; read as octal it
    // would give 34.
    const struct {
        std::vector<std::string> arguments;
        int frame;
        bool paused;
        bool looping;
    } cases[] = {
        {{}, 0, false, false},
        {{"--frame", "801"}, 801, false, false},
        {{"--frame", "2400", "--paused"}, 2400, true, false},
        {{"--loop", "--frame", "0"}, 0, false, true},
        {{"--paused", "--loop", "--frame", "0042"}, 42, true, true},
    };
    for (const auto& c : cases) {
        const StudioOptions options = parseStudioArguments(c.arguments);
        EXPECT_EQ(options.startFrame, c.frame);
        EXPECT_EQ(options.paused, c.paused);
        EXPECT_EQ(options.looping, c.looping);
        EXPECT_FALSE(options.showHelp);
    }
    EXPECT_TRUE(parseStudioArguments({"--help"}).showHelp);
}

TEST(StudioOptionsTest, RejectedCommandLinesSayWhatIsWrong)
{
    const struct {
        std::vector<std::string> arguments;
        // Matched as a substring, so a case can pin just the telling words: 99999999999999 does
        // not fit a 32-bit int, yet must be reported as out of range, not as a bad number.
        const char* messagePart;
    } cases[] = {
        {{"--frame"}, "--frame needs a frame number (0 to 2400)"},
        {{"--frame", "2401"}, "frame 2401 is out of range: the show has frames 0 to 2400"},
        {{"--frame", "99999999999999"}, "out of range"},
        {{"--frame", "-5"}, "bad frame number \"-5\""},
        {{"--frame", "12.5"}, "bad frame number \"12.5\""},
        {{"--frame", ""}, "bad frame number \"\""},
        {{"--frame", "--paused"}, "bad frame number \"--paused\""},
        {{"--frame", "1", "--frame", "2"}, "--frame is given twice"},
        {{"--fast"}, "unknown argument \"--fast\""},
        {{"800"}, "unknown argument \"800\""},
    };
    for (const auto& c : cases) {
        try {
            parseStudioArguments(c.arguments);
            // Reached only when parsing returns normally; an exception of another type is not
            // caught below and fails the test.
            ADD_FAILURE() << "accepted " << testing::PrintToString(c.arguments);
        } catch (const StudioArgumentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos) << error.what();
        }
    }
}

}  // namespace
