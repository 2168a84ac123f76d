/*
 * Finds or makes the release packages for the package tests, and gives them the text search and
 * file listing they check the results with.
 */
#include "release/ReleasePackage.h"

#include <cstdlib>
#include "support/BuildPaths.h"

ReleasePackage releasePackage(const std::filesystem::path& ownFolder, const std::string& generator)
{
    // An empty variable counts as unset. The reported status of 0 lets callers go on; whether the
    // package really exists is left to their own check.
    if (const char* shared = std::getenv("DEMO_RELEASE_PACKAGES"); shared != nullptr && *shared != '\0')
        return {shared, {0, "made by the test ReleasePackages.Make", ""}};
    // Runs in the build folder because CPackConfig.cmake is given relative to it.
    return {ownFolder, runInDirectory(demoBinaryDir(), std::string("'") + DEMO_CPACK_COMMAND + "' -G " + generator +
                                                           " -B '" + ownFolder.string() + "' --config CPackConfig.cmake")};
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::set<std::string> filesUnder(const std::filesystem::path& folder)
{
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(std::filesystem::relative(entry.path(), folder).string());
    return files;
}
