/*
 * Makes a uniquely named directory with mkdtemp and deletes the whole tree in the destructor.
 */
#include "support/TempDirectory.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

TempDirectory::TempDirectory()
{
    std::string pattern = (fs::temp_directory_path() / "demo-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary directory like " + pattern);
    path = pattern;
}

TempDirectory::~TempDirectory()
{
    // With an error code passed in, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}
