/*
 * Finds changes by calling stat on each path whenever it is asked, with no notification from the
 * system. Each path has a Watched entry at the same index, holding the last status seen and the
 * last one reported; collect moves the first to the second once it has settled. A change is
 * therefore noticed only at the next call, and its settling time starts there.
 */
#include "studio/FileWatcher.h"

#include <sys/stat.h>

#include <utility>

bool FileWatcher::Stamp::operator==(const Stamp& other) const
{
    return exists == other.exists && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec && size == other.size && device == other.device &&
           inode == other.inode;
}

FileWatcher::Stamp FileWatcher::stampOf(const std::string& path)
{
    struct stat status {};
    // A failed stat for whatever reason gives the default stamp, so absent files compare equal.
    if (stat(path.c_str(), &status) != 0)
        return {};
    return {true, status.st_mtim, status.st_size, status.st_dev, status.st_ino};
}

FileWatcher::FileWatcher(std::vector<std::string> paths, std::int64_t settleMicroseconds)
    : paths(std::move(paths)), settle(settleMicroseconds)
{
    for (const std::string& path : this->paths) {
        const Stamp stamp = stampOf(path);
        // Both stamps start alike, so what exists at construction is not a change.
        watched.push_back({stamp, stamp, 0});
    }
}

std::vector<FileWatcher::Change> FileWatcher::changes(std::int64_t nowMicroseconds)
{
    return collect(nowMicroseconds, settle);
}

std::vector<FileWatcher::Change> FileWatcher::changesNow(std::int64_t nowMicroseconds)
{
    return collect(nowMicroseconds, 0);
}

std::vector<FileWatcher::Change> FileWatcher::collect(std::int64_t nowMicroseconds, std::int64_t settleMicroseconds)
{
    std::vector<Change> settled;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        Watched& file = watched[index];
        const Stamp now = stampOf(paths[index]);
        if (!(now == file.seen)) {
            // Each new status restarts the wait: with 200 to settle, changes seen at 1000 and 1150
            // are reported from 1350 on.
            file.seen = now;
            file.seenSince = nowMicroseconds;
        }
        if (file.seen == file.reported || nowMicroseconds - file.seenSince < settleMicroseconds)
            continue;
        // Gone and back again within the settling time reads as one change.
        if (!file.seen.exists && !file.reported.exists)
            continue;
        file.reported = file.seen;
        settled.push_back({paths[index], !file.seen.exists});
    }
    return settled;
}

std::vector<std::string> FileWatcher::changedFiles()
{
    std::vector<std::string> changed;
    // Removals are left out of the result but still count as reported. The time 0 also becomes
    // seenSince, so lastChange gives 0 for changes found here.
    for (const Change& change : changesNow(0))
        if (!change.removed)
            changed.push_back(change.path);
    return changed;
}

std::int64_t FileWatcher::lastChange(const std::string& path) const
{
    for (std::size_t index = 0; index < paths.size(); ++index)
        if (paths[index] == path)
            return watched[index].seenSince;
    return 0;
}
