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
    if (stat(path.c_str(), &status) != 0)
        return {};
    return {true, status.st_mtim, status.st_size, status.st_dev, status.st_ino};
}

FileWatcher::FileWatcher(std::vector<std::string> paths) : paths(std::move(paths))
{
    for (const std::string& path : this->paths)
        stamps.push_back(stampOf(path));
}

std::vector<std::string> FileWatcher::changedFiles()
{
    std::vector<std::string> changed;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        const Stamp now = stampOf(paths[index]);
        if (now == stamps[index])
            continue;
        stamps[index] = now;
        // A file being replaced is briefly missing; it is reported once it is back.
        if (now.exists)
            changed.push_back(paths[index]);
    }
    return changed;
}
