#include "release/ReleasePackage.h"

ProgramRun makeReleasePackage(const std::filesystem::path& folder, const std::string& generator)
{
    return runInDirectory(DEMO_BINARY_DIR, std::string("'") + DEMO_CPACK_COMMAND + "' -G " + generator + " -B '" +
                                               folder.string() + "' --config CPackConfig.cmake");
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
