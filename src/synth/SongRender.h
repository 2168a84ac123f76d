#pragma once

#include <functional>
#include <string>

class Synthesizer;

// A song's two files: its rows and its patterns.
struct SongFiles {
    std::string song;
    std::string patterns;
};

// Reads the song from `files` into `synthesizer` and renders it; every program that plays or
// writes a song makes it here. The reader's complaints go to synthesizer.problems, the song's
// size and length to synthesizer.songInfoOut. `beforeRendering`, when given, runs once a song
// was read and stops short of rendering it by returning false (a caller that checks its output
// first, or whose start-up failed meanwhile). Returns whether a song was rendered.
bool loadAndRenderSong(Synthesizer& synthesizer, const SongFiles& files, const std::function<bool()>& beforeRendering = {});
