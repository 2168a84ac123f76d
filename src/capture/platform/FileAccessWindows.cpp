/*
 * Asks the C runtime, where mode 2 of _waccess means write permission.
 */
#include "capture/platform/FileAccess.h"

#include <io.h>

#include <cstdio>

bool canWriteInto(const std::filesystem::path& directory) { return _waccess(directory.c_str(), 2) == 0; }

bool standardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }
