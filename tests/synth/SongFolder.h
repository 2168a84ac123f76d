#pragma once

#include "support/TempDirectory.h"
#include "synth/Synthesizer.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

// Small hand-made song files for one test, in a folder of their own that goes with it. (The
// library's SongFiles, in synth/SongRender.h, is the pair of paths of one song.)
class SongFolder {
public:
    std::string write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = folder() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    const std::filesystem::path& folder() const { return scratch.path; }

private:
    TempDirectory scratch;
};

// A Synthesizer whose problem reports and printed lines are captured instead of shown.
struct QuietSynthesizer {
    QuietSynthesizer() { synth.problems.out = &problems; }

    void load(const SongFolder& files, const std::string& song, const std::string& patterns)
    {
        synth.loadSong(files.write("song.sng", song), files.write("song.pat", patterns));
    }

    std::string render()
    {
        std::ostringstream printed;
        std::streambuf* saved = std::cout.rdbuf(printed.rdbuf());
        synth.renderSongs();
        std::cout.rdbuf(saved);
        return printed.str();
    }

    Synthesizer synth;
    std::ostringstream problems;
};

// A pattern of sixteen identical note lines, preceded by optional event lines.
inline std::string pattern(int channel, const std::string& noteLine, const std::string& before = "")
{
    std::string text = "# " + std::to_string(channel) + "\n" + before;
    for (int i = 0; i < 16; ++i) {
        text += noteLine + "\n";
    }
    return text;
}
