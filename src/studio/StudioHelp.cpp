#include "studio/StudioHelp.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

using Key = sf::Keyboard::Key;
constexpr Key none = sf::Keyboard::Unknown;

constexpr std::array<Key, 4> keys(Key a, Key b = none, Key c = none, Key d = none)
{
    return {a, b, c, d};
}

constexpr StudioHelpEntry entries[] = {
    {"Space", "pause / play (at the last frame: play from frame 0)", keys(Key::Space)},
    {"Left Right Down Up", "1 s back / forward, 10 s back / forward", keys(Key::Left, Key::Right, Key::Down, Key::Up)},
    {"Page Up / Down", "this scene's start (at it: the one before) / the next", keys(Key::PageUp, Key::PageDown)},
    {"Home / End", "first / last frame", keys(Key::Home, Key::End)},
    {", / .  wheel", "one frame back / forward (pauses first)", keys(Key::Comma, Key::Period)},
    {"[ / ]", "song row start (at it: the one before) / the next", keys(Key::LBracket, Key::RBracket)},
    {"G", "go to frame or time: type 1234, 20.5s or 0:20.5, Enter", keys(Key::G)},
    {"L", "loop on / off: the I-O range if set, else this scene", keys(Key::L)},
    {"I / O    C", "loop range from / to this frame; C forgets the range", keys(Key::I, Key::O, Key::C)},
    {"S", "snap loop marks and scrubs to song rows, ticks or not", keys(Key::S)},
    {"E", "save the loop as loop-AAAA-BBBB.wav and .mp4", keys(Key::E)},
    {"T", "timeline (click, drag: go there; right-drag: loop)", keys(Key::T)},
    {"P", "save this frame as frame-NNNN.png (without overlays)", keys(Key::P)},
    {"R", "read every shader and song file again now", keys(Key::R)},
    {"F1  ?  H", "show / hide this help", keys(Key::F1, Key::H)},
    {"Esc", "close this help or the G prompt; else quit", keys(Key::Escape)},
};

std::string helpText()
{
    std::size_t keysWidth = 0;
    for (const StudioHelpEntry& entry : entries)
        keysWidth = std::max(keysWidth, std::strlen(entry.keys));
    std::string text = "Keys and mouse:\n";
    for (const StudioHelpEntry& entry : entries)
        text += "  " + std::string(entry.keys) + std::string(keysWidth + 2 - std::strlen(entry.keys), ' ') +
                entry.action + "\n";
    return text;
}

}  // namespace

std::span<const StudioHelpEntry> studioHelp()
{
    return entries;
}

const char* studioHelpText()
{
    static const std::string text = helpText();
    return text.c_str();
}
