#include "studio/HelpPanel.h"
#include "studio/StudioHelp.h"
#include "studio/StudioInput.h"
#include "studio/StudioKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every key the studio answers to has its line in the help, which the window, the terminal and
// --help show.
TEST(StudioHelpTest, EveryKeyIsInTheHelp)
{
    const auto documented = [](sf::Keyboard::Key key) {
        const auto entries = studioHelp();
        return std::any_of(entries.begin(), entries.end(), [&](const StudioHelpEntry& entry) {
            return std::find(entry.codes.begin(), entry.codes.end(), key) != entry.codes.end();
        });
    };
    int keys = 0;
    for (int code = 0; code < sf::Keyboard::KeyCount; ++code) {
        const auto key = static_cast<sf::Keyboard::Key>(code);
        if (!commandForKey(key))
            continue;
        ++keys;
        EXPECT_TRUE(documented(key)) << "key code " << code << " does something the help does not tell";
    }
    EXPECT_GE(keys, 20);
    for (const char* line : {"F1  ?  H", "right-drag", "wheel", "Esc"})
        EXPECT_NE(std::strstr(studioKeyHelp(), line), nullptr) << line;
}

// F1 and H open the help and close it; so does a typed ?, but not into the G prompt.
TEST(StudioHelpTest, FOneHAndAQuestionMarkToggleTheHelp)
{
    EXPECT_EQ(commandForKey(sf::Keyboard::F1), StudioCommand::ToggleHelp);
    EXPECT_EQ(commandForKey(sf::Keyboard::H), StudioCommand::ToggleHelp);

    struct Recorder : StudioInput::Target {
        std::vector<StudioCommand> commands;
        void execute(StudioCommand command) override { commands.push_back(command); }
        void seekAndListen(int) override {}
        bool goTo(const std::string&) override { return true; }
        void showNotice(const std::string&) override {}
        void resized(unsigned, unsigned) override {}
        void quit() override {}
        void redraw() override {}
        void titleChanged() override {}
        bool timelineShown() const override { return false; }
        const TimelineStrip& strip() const override { return timeline; }
        TimelineStrip timeline;
    } recorder;
    MasterClock clock(nullptr, [] { return std::int64_t{0}; });
    Transport transport(clock, 0, true, false);
    StudioInput input(recorder, transport);
    input.textEntered(U'?');
    EXPECT_EQ(recorder.commands, std::vector<StudioCommand>{StudioCommand::ToggleHelp});
    input.openPrompt();
    input.textEntered(U'?');
    EXPECT_EQ(recorder.commands.size(), 1u);
    EXPECT_EQ(input.promptText(), std::optional<std::string>("?"));
}

// The help fits a 1280 x 720 window in one column and a 640 x 360 one in two; a window too small
// for all of it says so rather than cutting lines off unseen. Its panel is opaque.
TEST(StudioHelpTest, TheHelpFitsSmallWindowsAndHidesThePicture)
{
    const int entries = static_cast<int>(studioHelp().size());
    const struct {
        int width, height;
        bool all;
    } cases[] = {{1280, 720, true}, {640, 360, true}, {400, 240, false}};
    for (const auto& c : cases) {
        OverlayCanvas canvas;
        canvas.resize(c.width, c.height);
        canvas.clear();
        const int bottom = c.height - 24;
        const int shown = HelpPanel::paint(canvas, bottom);
        if (c.all) {
            EXPECT_EQ(shown, entries) << c.width << " x " << c.height;
        } else {
            EXPECT_GT(shown, 0) << c.width << " x " << c.height;
            EXPECT_LT(shown, entries) << c.width << " x " << c.height;
        }
        // The panel: every pixel within its bounds opaque, all of it above `bottom`.
        int left = c.width, right = -1, top = c.height, lowest = -1;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (canvas.at(x, y).a != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    lowest = std::max(lowest, y);
                }
        ASSERT_LE(left, right) << "nothing painted in " << c.width << " x " << c.height;
        EXPECT_LT(lowest, bottom) << "the help covers the status line";
        EXPECT_GE(lowest - top, 4 * MonoFont::lineHeight);
        for (int y = top; y <= lowest; ++y)
            for (int x = left; x <= right; ++x)
                ASSERT_EQ(canvas.at(x, y).a, 255) << x << ", " << y << " in " << c.width << " x " << c.height;
    }
}

}  // namespace
