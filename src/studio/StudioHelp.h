#pragma once

#include <SFML/Window/Keyboard.hpp>

#include <array>
#include <span>

// Everything the keyboard and the mouse do in the studio, one entry a line of the help (F1, ?
// or H in the window, the terminal at start, --help).
struct StudioHelpEntry {
    const char* keys;    // as the help names them: "Left / Right"
    const char* action;  // what they do
    // The keys the entry is about (Unknown where fewer), so that a key without help shows up in
    // the tests.
    std::array<sf::Keyboard::Key, 4> codes{sf::Keyboard::Unknown, sf::Keyboard::Unknown, sf::Keyboard::Unknown,
                                           sf::Keyboard::Unknown};
};

std::span<const StudioHelpEntry> studioHelp();

// The help as lines for the terminal, the keys in a column.
const char* studioHelpText();
