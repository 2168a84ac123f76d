#pragma once

#include "synth/SongRender.h"

#include <array>
#include <cstddef>
#include <string>

// The show's data files: its shaders and its song.

// The show's shader programs and the files each is built from, a vertex file and a fragment
// file, in the order the show builds them. The show reads them at start-up and the studio
// watches and rebuilds the same list.
enum class ShowProgram { Metaballs, Pixelizer, Life, LifeShade };

struct ShaderPair {
    ShowProgram program;
    const char* effect;  // for messages: "metaballs", ...
    const char* vertexFile;
    const char* fragmentFile;
    // Whether the automaton's generations depend on this program: the metaballs draw its first
    // generation, the Life program steps it.
    bool makesLifeHistory;
};

inline constexpr std::array<ShaderPair, 4> showShaderPairs{{
    {ShowProgram::Metaballs, "metaballs", "src/VS_Metaballs.glsl", "src/FS_Metaballs.glsl", true},
    {ShowProgram::Pixelizer, "pixelizer", "src/VS_Pixelizer.glsl", "src/FS_Pixelizer.glsl", false},
    {ShowProgram::Life, "Life", "src/VS_Life.glsl", "src/FS_Life.glsl", true},
    {ShowProgram::LifeShade, "Life shading", "src/VS_LifeShade.glsl", "src/FS_LifeShade.glsl", false},
}};

const ShaderPair& shaderFilesOf(ShowProgram program);

// The paths to open for a program's files, found as every data file is (DataFiles). Callers look
// up a pair's vertex file first, as the programs are built.
std::string vertexShaderPath(ShowProgram program);
std::string fragmentShaderPath(ShowProgram program);

// The soundtrack's files, and the paths to open for them, found like the shaders. The song file
// is looked up first, so that when both are missing the message names it.
inline constexpr const char* showSongFile = "res/korvane.sng";
inline constexpr const char* showPatternFile = "res/korvane.pat";
SongFiles findSongFiles();
