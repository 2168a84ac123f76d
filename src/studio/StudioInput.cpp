/*
 * Drains the window's event queue and turns each event into calls on the target or the transport.
 * Key presses go one of two ways: while the prompt is open they edit its text, otherwise they are
 * looked up as commands. A key press and the character it types arrive as separate events, and
 * openingKeyText ties the two together for the key that opens the prompt. The mouse works as
 * press, move and release, with the kind of drag kept between them, so moves and releases outside
 * a drag change nothing.
 */
#include "studio/StudioInput.h"

#include "studio/StudioKeys.h"

#include <cmath>

void StudioInput::handleEvents(sf::Window& window)
{
    sf::Event event;
    while (window.pollEvent(event)) {
        switch (event.type) {
        case sf::Event::Closed:
            target.quit();
            break;
        case sf::Event::KeyPressed:
            keyPressed(event.key);
            break;
        case sf::Event::TextEntered:
            textEntered(event.text.unicode);
            break;
        case sf::Event::MouseButtonPressed:
            if (event.mouseButton.button == sf::Mouse::Left || event.mouseButton.button == sf::Mouse::Right)
                mousePressed(event.mouseButton.x, event.mouseButton.y, event.mouseButton.button == sf::Mouse::Right);
            break;
        case sf::Event::MouseMoved:
            mouseMoved(event.mouseMove.x, event.mouseMove.y);
            break;
        case sf::Event::MouseButtonReleased:
            mouseReleased(event.mouseButton.x, event.mouseButton.y, event.mouseButton.button == sf::Mouse::Right);
            break;
        case sf::Event::MouseWheelScrolled:
            // Rounded to whole frames: a delta of 0.6 steps one frame, one of 0.4 none.
            wheel(static_cast<int>(std::lround(event.mouseWheelScroll.delta)));
            break;
        case sf::Event::Resized:
            target.resized(event.size.width, event.size.height);
            break;
        case sf::Event::GainedFocus:
            target.redraw();  // the window's picture may have been damaged
            break;
        default:
            break;
        }
    }
}

void StudioInput::keyPressed(const sf::Event::KeyEvent& key)
{
    // While the prompt is open no key runs a command, so an S or a Space can be typed without side
    // effects. Printable characters come in through textEntered().
    if (typing()) {
        if (key.code == sf::Keyboard::Escape)
            typed(U'\x1b');
        else if (key.code == sf::Keyboard::Enter)
            typed(U'\r');
        else if (key.code == sf::Keyboard::Backspace)
            typed(U'\b');
    } else if (const std::optional<StudioCommand> command = commandForKey(key.code)) {
        target.execute(*command);
        // Set only by the key that opens the prompt; each other command clears it.
        openingKeyText = *command == StudioCommand::GoTo;
    }
}

void StudioInput::textEntered(char32_t character)
{
    // The G that opened the prompt arrives as text too.
    if (typing() && openingKeyText && (character == U'g' || character == U'G')) {
        openingKeyText = false;
        return;
    }
    // Only the first character after the opening key can be swallowed; a later g goes into the
    // prompt.
    openingKeyText = false;
    // Enter, Backspace and Escape can arrive as text too, below 0x20 or as 0x7f. keyPressed() has
    // already passed them on, so they are dropped here or they would act twice.
    if (typing() && character >= 0x20 && character < 0x7f)
        typed(character);
    else if (!typing() && character == U'?')  // typed, as its key differs from layout to layout
        target.execute(StudioCommand::ToggleHelp);
}

void StudioInput::typed(char32_t character)
{
    if (!prompt)
        return;
    target.redraw();
    if (character == U'\x1b') {
        prompt.reset();
    } else if (character == U'\r' || character == U'\n') {
        // Copied before the reset destroys it, so that goTo() runs with the prompt already closed.
        const std::string text = *prompt;
        prompt.reset();
        if (!target.goTo(text))
            target.showNotice("Not a frame or a time: \"" + text + "\"");
    } else if (character == U'\b') {
        if (!prompt->empty())
            prompt->pop_back();
    } else if (character >= 0x20 && character < 0x7f && prompt->size() < 16) {
        prompt->push_back(static_cast<char>(character));
    }
}

void StudioInput::mousePressed(int x, int y, bool rightButton)
{
    const TimelineStrip& strip = target.strip();
    if (!target.timelineShown() || !strip.contains(x, y))
        return;
    const int frame = strip.frameAt(x);
    if (rightButton) {
        drag = Drag::LoopRange;
        loopAnchor = frame;
        // The range starts as the single frame under the mouse. Moves then pass the anchor first,
        // so a drag from 300 left to 120 calls setLoopRange(300, 120).
        transport.setLoopRange(frame, frame);
        target.redraw();
        return;
    }
    drag = Drag::Scrub;
    // Has to be read before the pause below, which would hide that the show was playing.
    playAfterScrub = !transport.paused();
    transport.pause();
    target.seekAndListen(transport.snapping().nearest(frame));
}

void StudioInput::mouseMoved(int x, int /*y*/)
{
    const int frame = target.strip().frameAt(x);
    const int scrubbed = transport.snapping().nearest(frame);
    // Moves that snap to the frame already shown do not seek again.
    if (drag == Drag::Scrub && scrubbed != transport.frame()) {
        target.seekAndListen(scrubbed);
    } else if (drag == Drag::LoopRange) {
        transport.setLoopRange(loopAnchor, frame);
        target.redraw();
    }
}

void StudioInput::mouseReleased(int x, int y, bool rightButton)
{
    if (drag == Drag::None)
        return;
    // The release position counts as a last move, which works only while the drag is still set.
    mouseMoved(x, y);
    const bool scrubbing = drag == Drag::Scrub;
    drag = Drag::None;
    if (scrubbing && !rightButton && playAfterScrub)
        transport.play();
    target.titleChanged();
}

void StudioInput::wheel(int steps)
{
    if (steps == 0)
        return;
    // Paused before the seek, so the show stays on the frame stepped to.
    transport.pause();
    target.seekAndListen(transport.frame() + steps);
    target.titleChanged();
}
