#pragma once

#include <filesystem>

// A fresh directory in the system's temporary folder ($TMPDIR, else /tmp), removed with
// everything in it at the end of the scope. Throws when it cannot be made.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    std::filesystem::path path;
};
