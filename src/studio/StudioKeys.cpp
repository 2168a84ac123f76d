#include "studio/StudioKeys.h"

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
    case sf::Keyboard::P:
        return StudioCommand::ExportFrame;
    case sf::Keyboard::G:
        return StudioCommand::GoTo;
    case sf::Keyboard::R:
        return StudioCommand::ReloadAll;
    case sf::Keyboard::Escape:
        return StudioCommand::Quit;
    default:
        return std::nullopt;
    }
}

const char* studioKeyHelp()
{
    return "Keys: Space pause/play | Left/Right 1 s back/forward | Down/Up 10 s back/forward\n"
           "      Page Up/Page Down previous/next scene start | Home/End first/last frame\n"
           "      , and . one frame back/forward (pauses) | [ and ] one song row back/forward\n"
           "      L loop on/off | I/O loop from/to here | C loop whole scenes again\n"
           "      S snap loop marks and scrubs to song rows, ticks or not | E save the loop as a clip and a WAV\n"
           "      T timeline (click or drag to scrub, right-drag a loop range, wheel one frame)\n"
           "      G go to a frame or a time (type 1234 or 20.5s, then Enter) | P save this frame as a PNG\n"
           "      R reload all files | Esc quit\n";
}
