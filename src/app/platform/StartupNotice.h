#pragma once

#include <string>

// Shows the line that says why the demo cannot start where the user sees it, besides standard
// error: on Windows, where a double-clicked program has no console, in a message box (unless
// MORVANTA_NO_MESSAGE_BOX is set, for the tests, which a box would keep waiting); on Linux the
// demo is started from a terminal or a menu that logs it, and nothing more is shown.
void showStartupFailure(const std::string& message);
