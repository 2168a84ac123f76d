#pragma once

#include <string>

// Asks the top-level window titled `windowTitle` on the X display `displayName` to close, the way
// a window manager does when the user closes it (a WM_DELETE_WINDOW client message). Returns an
// empty string on success, else what went wrong.
std::string requestWindowClose(const std::string& displayName, const std::string& windowTitle);
