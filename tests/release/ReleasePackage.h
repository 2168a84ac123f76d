#pragma once

#include "support/ProgramRun.h"

#include <filesystem>
#include <set>
#include <string>

// Runs cpack for one generator (TGZ, DEB) on the build into a fresh folder.
ProgramRun makeReleasePackage(const std::filesystem::path& folder, const std::string& generator);

bool contains(const std::string& text, const std::string& part);

// The regular files under `folder`, relative to it.
std::set<std::string> filesUnder(const std::filesystem::path& folder);
