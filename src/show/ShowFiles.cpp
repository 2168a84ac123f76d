/*
 * Maps each show program to its shader file names and resolves those, and the song's, through the
 * data-file search.
 */
#include "show/ShowFiles.h"

#include "show/DataFiles.h"

const ShaderPair& shaderFilesOf(ShowProgram program)
{
    // The enum value is the index, so rows must keep the enum's order.
    return showShaderPairs[static_cast<std::size_t>(program)];
}

std::string vertexShaderPath(ShowProgram program)
{
    return dataFilePath(shaderFilesOf(program).vertexFile);
}

std::string fragmentShaderPath(ShowProgram program)
{
    return dataFilePath(shaderFilesOf(program).fragmentFile);
}

SongFiles findSongFiles()
{
    SongFiles files;
    files.song = dataFilePath(showSongFile);
    files.patterns = dataFilePath(showPatternFile);
    return files;
}
