#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Notices changes to a fixed list of files by their status: modification time, size and identity
// (an editor that saves by writing a new file and renaming it over the old one gives a new
// identity).
//
// A change is reported once the file has kept its new status for a settling time: an editor that
// truncates a file and then writes it, or a tool that writes it in pieces, is reported once, when
// it has finished. A file that disappears is reported as removed (once it has stayed away for the
// settling time), and as changed when it comes back.
class FileWatcher {
public:
    struct Change {
        std::string path;
        bool removed = false;
        bool operator==(const Change&) const = default;
    };

    explicit FileWatcher(std::vector<std::string> paths, std::int64_t settleMicroseconds = 0);

    // The settled changes since the last call, in list order, at `nowMicroseconds` on any clock
    // that only goes forward.
    std::vector<Change> changes(std::int64_t nowMicroseconds);
    // The same, taking every change as settled (a check asked for by the user).
    std::vector<Change> changesNow(std::int64_t nowMicroseconds);

    // For a watcher without settling time: the files changed (and present) since the last call.
    std::vector<std::string> changedFiles();

    // When `path` was last seen to change, on the clock of `changes`; the
    // construction counts as 0.
    std::int64_t lastChange(const std::string& path) const;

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
    std::vector<Change> collect(std::int64_t nowMicroseconds, std::int64_t settleMicroseconds);

    struct Watched {
        Stamp seen;      // the status at the last look
        Stamp reported;  // the status last reported (or found at the start)
        std::int64_t seenSince = 0;
    };

    std::vector<std::string> paths;
    std::int64_t settle;
    std::vector<Watched> watched;
};
