#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The C++ side's calls into the page (page.js's Morvanta object).

// Start-up failed: the page shows `message` in place of the show.
void failPage(const std::string& message);

// The pictures are ready and the poster drawn: the page shows it and that the music is being
// made, then calls morvanta_render_music.
void picturesReadyPage();

// Everything is ready: the page takes a copy of the soundtrack and offers to play.
void readyPage(const std::vector<std::int16_t>& soundtrack, int samplesPerFrame, int frames);
