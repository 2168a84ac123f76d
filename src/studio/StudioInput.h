#pragma once

#include "studio/StudioCommand.h"
#include "studio/TimelineStrip.h"
#include "studio/Transport.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Window.hpp>

#include <optional>
#include <string>

// The keyboard and the mouse turned into what the studio does: keys into StudioCommands (and
// the text typed after G), the mouse on the timeline strip into scrubs and loop ranges, the wheel
// into one-frame steps.
class StudioInput {
public:
    // The studio as the input sees it.
    class Target {
    public:
        virtual void execute(StudioCommand command) = 0;
        // Shows `frame` next; while paused a little of the music there is heard.
        virtual void seekAndListen(int frame) = 0;
        virtual bool goTo(const std::string& text) = 0;
        virtual void showNotice(const std::string& text) = 0;
        virtual void resized(unsigned width, unsigned height) = 0;
        virtual void quit() = 0;
        // The window's picture has to be drawn again.
        virtual void redraw() = 0;
        // The title has to say something new now.
        virtual void titleChanged() = 0;
        virtual bool timelineShown() const = 0;
        virtual const TimelineStrip& strip() const = 0;

    protected:
        ~Target() = default;
    };

    StudioInput(Target& target, Transport& transport) : target(target), transport(transport) {}

    // Everything the window has received since the last call.
    void handleEvents(sf::Window& window);

    void mousePressed(int x, int y, bool rightButton);
    void mouseMoved(int x, int y);
    void mouseReleased(int x, int y, bool rightButton);
    void wheel(int steps);

    // Opens the prompt of the G key, and types into it: characters, Enter, Backspace, Escape.
    void openPrompt() { prompt = std::string(); }
    void typed(char32_t character);
    bool typing() const { return prompt.has_value(); }
    const std::optional<std::string>& promptText() const { return prompt; }

    // A character the keyboard typed (besides its key press): into the prompt, or ? for the help.
    void textEntered(char32_t character);

private:
    void keyPressed(const sf::Event::KeyEvent& key);

    Target& target;
    Transport& transport;
    std::optional<std::string> prompt;
    bool openingKeyText = false;
    enum class Drag { None, Scrub, LoopRange } drag = Drag::None;
    bool playAfterScrub = false;
    int loopAnchor = 0;
};
