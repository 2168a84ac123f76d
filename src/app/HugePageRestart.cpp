/*
 * Decides whether a restart would help, builds the new GLIBC_TUNABLES value and replaces the
 * process with a fresh run of the same program. The environment carries the decision across: the
 * restarted process finds the tunable already there and goes on normally.
 */
#include "app/HugePageRestart.h"

#include <gnu/libc-version.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

constexpr std::string_view hugePageTunable = "glibc.malloc.hugetlb";

// The tunable came with the C library's version 2.35.
bool libraryKnowsTheTunable()
{
    int major = 0;
    int minor = 0;
    if (std::sscanf(gnu_get_libc_version(), "%d.%d", &major, &minor) != 2)
        return false;
    return major > 2 || (major == 2 && minor >= 35);
}

std::string transparentHugePageSetting()
{
    // If the file cannot be read the text is empty, which holds no "[madvise]" and so means no
    // restart.
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

std::optional<std::string> hugePageTunables(const char* currentTunables, std::string_view transparentHugePages)
{
    // The setting lists every mode and brackets the one in force: "always [madvise] never".
    if (transparentHugePages.find("[madvise]") == std::string_view::npos)
        return std::nullopt;
    const std::string_view current = currentTunables != nullptr ? currentTunables : "";
    // This also ends the cycle: without it the restarted program would restart again, forever. Any
    // value counts, so a user's "=0" is respected.
    if (current.find(hugePageTunable) != std::string_view::npos)
        return std::nullopt;
    std::string tunables(current);
    // Entries are separated by colons: "glibc.malloc.check=3" becomes
    // "glibc.malloc.check=3:glibc.malloc.hugetlb=1".
    if (!tunables.empty())
        tunables += ':';
    tunables += hugePageTunable;
    tunables += "=1";
    return tunables;
}

void restartWithHugePages(char** argv)
{
    const char* current = std::getenv("GLIBC_TUNABLES");
    const std::optional<std::string> tunables = hugePageTunables(current, transparentHugePageSetting());
    if (!tunables || !libraryKnowsTheTunable())
        return;
    // A copy, because setenv may invalidate the pointer that getenv returned.
    const std::optional<std::string> previous = current != nullptr ? std::optional<std::string>(current) : std::nullopt;
    if (setenv("GLIBC_TUNABLES", tunables->c_str(), 1) != 0)
        return;
    // Names the running executable itself, so neither argv[0] nor the working folder matters.
    execv("/proc/self/exe", argv);
    // Still here: the restart failed, so the program goes on as it was started.
    if (previous)
        setenv("GLIBC_TUNABLES", previous->c_str(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
}
