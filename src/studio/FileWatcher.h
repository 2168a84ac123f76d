#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

// Notices changes to a fixed list of files by their status: modification time, size and identity
// (an editor that saves by writing a new file and renaming it over the old one gives a new
// identity). A file that disappears counts as changed when it comes back.
class FileWatcher {
public:
    explicit FileWatcher(std::vector<std::string> paths);

    // The files changed since the last call (or since construction), in list order.
    std::vector<std::string> changedFiles();

    const std::vector<std::string>& files() const { return paths; }

private:
    struct Stamp {
        bool exists = false;
        timespec modified{};
        off_t size = 0;
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Stamp& other) const;
    };
    static Stamp stampOf(const std::string& path);

    std::vector<std::string> paths;
    std::vector<Stamp> stamps;
};
