#pragma once

#include "synth/Synthesizer.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

// Writes small hand-made song files into a fresh temporary folder for one test.
class SongFiles {
public:
    SongFiles()
    {
        static int counter = 0;
        folder = std::filesystem::temp_directory_path()
            / ("synth-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder);
    }
    ~SongFiles() { std::filesystem::remove_all(folder); }
    SongFiles(const SongFiles&) = delete;
    SongFiles& operator=(const SongFiles&) = delete;

    std::string write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path folder;
};

// A Synthesizer whose problem reports and printed lines are captured instead of shown.
struct QuietSynthesizer {
    QuietSynthesizer() { synth.problems.out = &problems; }

    void load(const SongFiles& files, const std::string& song, const std::string& patterns)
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
