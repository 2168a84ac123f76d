#pragma once

#include <cstdint>
#include <vector>

// The demo's song, rendered as the demo renders it (the two song lines go to standard output).
// Empty when the song files cannot be read.
std::vector<std::int16_t> renderDemoSoundtrack();

// The sound of frames firstFrame ... lastFrame of a clip: the song's samples from firstFrame's
// time to lastFrame's end, silence where the song has ended.
std::vector<std::int16_t> soundOfFrames(const std::vector<std::int16_t>& song, int firstFrame, int lastFrame);
