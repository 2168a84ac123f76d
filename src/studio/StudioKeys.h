#pragma once

#include "studio/StudioCommand.h"

#include <SFML/Window/Keyboard.hpp>

#include <optional>

// The studio's keys: Space pause/resume; Left/Right one second back/forward; Up/Down ten
// seconds forward/back; Page Up/Page Down the previous/next scene start; Home/End the first/last
// frame; comma/period one frame back/forward; [ and ] one song row back/forward; L loop on/off;
// I and O loop in and out points; C back to looping scenes; T the timeline; G go to a typed frame
// or time; P save the frame as a PNG; R reload every file; F1 and H the help (so does ?, typed);
// Escape quit (or close the help).
std::optional<StudioCommand> commandForKey(sf::Keyboard::Key key);

// The same, as a few lines for the terminal.
const char* studioKeyHelp();
