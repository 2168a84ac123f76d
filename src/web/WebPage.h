#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The C++ side's calls into the page (shell.html's Morvanta object).

// Start-up failed: the page shows `message` in place of the show.
void failPage(const std::string& message);

// Everything is ready: the page takes a copy of the soundtrack and offers to start.
void readyPage(const std::vector<std::int16_t>& soundtrack, int samplesPerFrame);
