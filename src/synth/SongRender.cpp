#include "synth/SongRender.h"

#include "synth/Synthesizer.h"

bool loadAndRenderSong(Synthesizer& synthesizer, const SongFiles& files, const std::function<bool()>& beforeRendering)
{
    synthesizer.loadSong(files.song, files.patterns);
    if (synthesizer.songs.empty())
        return false;  // the reader has said which file it could not open
    if (beforeRendering && !beforeRendering())
        return false;
    synthesizer.renderSongs();
    return !synthesizer.renderedSongs.empty();
}
