#pragma once

#include <string>
#include <vector>

// Where a loaded song came from, line by line, so that problems found while it is played can
// be reported at the line a song author has to fix. Indexed like the song data itself.
struct SongSource {
    std::string songPath;
    std::string patternPath;
    std::vector<int> rowLines;                                // per row
    std::vector<std::vector<int>> patternStartLines;          // per channel, per pattern
    std::vector<std::vector<std::vector<int>>> eventLines;    // per channel, pattern, event
};
