/*
 * Asks POSIX access() for write and search permission, and isatty() about the terminal.
 */
#include "capture/platform/FileAccess.h"

#include <unistd.h>

bool canWriteInto(const std::filesystem::path& directory) { return access(directory.c_str(), W_OK | X_OK) == 0; }

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }
