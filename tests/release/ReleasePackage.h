#pragma once

#include "support/ProgramRun.h"

#include <filesystem>
#include <set>
#include <string>

// The folder that holds the release package of one generator (TGZ, DEB), and how it was made.
struct ReleasePackage {
    std::filesystem::path folder;
    ProgramRun packing;
};

// Under ctest the packages are made once for all cases, by the test ReleasePackages.Make, in the
// folder that DEMO_RELEASE_PACKAGES names. A case run on its own, without it, runs cpack for its
// generator into `ownFolder`.
ReleasePackage releasePackage(const std::filesystem::path& ownFolder, const std::string& generator);

bool contains(const std::string& text, const std::string& part);

// The regular files under `folder`, relative to it.
std::set<std::string> filesUnder(const std::filesystem::path& folder);
