/*
 * Renders the song to 16-bit samples and cuts out the stretch belonging to a range of frames,
 * using a fixed number of samples per frame.
 */
#include "capture/ShowSoundtrack.h"

#include "show/ShowFiles.h"
#include "show/ShowNumbers.h"
#include "synth/SongRender.h"
#include "synth/Synthesizer.h"

#include <algorithm>

std::vector<std::int16_t> renderDemoSoundtrack()
{
    Synthesizer synthesizer;
    if (!loadAndRenderSong(synthesizer, findSongFiles()))
        return {};
    return std::move(synthesizer.renderedSongs.front());
}

std::vector<std::int16_t> soundOfFrames(const std::vector<std::int16_t>& song, int firstFrame, int lastFrame)
{
    const auto frameSamples = static_cast<std::size_t>(samplesPerFrame);
    const std::size_t first = frameSamples * static_cast<std::size_t>(firstFrame);
    // One past the last sample, so lastFrame itself is included: frames 10 to 12 give three frames
    // of sound.
    const std::size_t end = frameSamples * static_cast<std::size_t>(lastFrame + 1);
    std::vector<std::int16_t> sound(end - first, 0);
    // A clip starting after the song's end stays all zeros; copying would start beyond the song's
    // samples.
    if (first < song.size())
        std::copy(song.begin() + static_cast<std::ptrdiff_t>(first),
                  song.begin() + static_cast<std::ptrdiff_t>(std::min(end, song.size())), sound.begin());
    return sound;
}
