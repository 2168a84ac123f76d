/*
 * Maps a key code to at most one studio command with a plain switch. It keeps no state and never
 * sees the modifiers, so Shift+L does the same as L. The help text comes from the help's own
 * table, so a key added to the switch needs an entry there as well.
 */
#include "studio/StudioKeys.h"

#include "studio/StudioHelp.h"

// Gives nullopt for a key without a command, which StudioInput then ignores. The question mark is
// not found here because it is handled as typed text.
std::optional<StudioCommand> commandForKey(sf::Keyboard::Key key)
{
    switch (key) {
    case sf::Keyboard::Space:
        return StudioCommand::TogglePause;
    case sf::Keyboard::Left:
        return StudioCommand::BackOneSecond;
    case sf::Keyboard::Right:
        return StudioCommand::ForwardOneSecond;
    case sf::Keyboard::Down:
        return StudioCommand::BackTenSeconds;
    case sf::Keyboard::Up:
        return StudioCommand::ForwardTenSeconds;
    case sf::Keyboard::PageUp:
        return StudioCommand::PreviousSceneStart;
    case sf::Keyboard::PageDown:
        return StudioCommand::NextSceneStart;
    case sf::Keyboard::Home:
        return StudioCommand::FirstFrame;
    case sf::Keyboard::End:
        return StudioCommand::LastFrame;
    case sf::Keyboard::Comma:
        return StudioCommand::PreviousFrame;
    case sf::Keyboard::Period:
        return StudioCommand::NextFrame;
    case sf::Keyboard::LBracket:
        return StudioCommand::PreviousRow;
    case sf::Keyboard::RBracket:
        return StudioCommand::NextRow;
    case sf::Keyboard::L:
        return StudioCommand::ToggleLoop;
    case sf::Keyboard::I:
        return StudioCommand::SetLoopIn;
    case sf::Keyboard::O:
        return StudioCommand::SetLoopOut;
    case sf::Keyboard::C:
        return StudioCommand::ClearLoopRange;
    case sf::Keyboard::S:
        return StudioCommand::CycleSnapping;
    case sf::Keyboard::E:
        return StudioCommand::ExportLoop;
    case sf::Keyboard::T:
        return StudioCommand::ToggleTimeline;
    case sf::Keyboard::F1:
    case sf::Keyboard::H:
        return StudioCommand::ToggleHelp;
    case sf::Keyboard::P:
        return StudioCommand::ExportFrame;
    case sf::Keyboard::G:
        return StudioCommand::GoTo;
    case sf::Keyboard::R:
        return StudioCommand::ReloadAll;
    // Reached only while the prompt is closed: StudioInput takes Escape for itself during typing.
    case sf::Keyboard::Escape:
        return StudioCommand::Quit;
    default:
        return std::nullopt;
    }
}

const char* studioKeyHelp()
{
    return studioHelpText();
}
