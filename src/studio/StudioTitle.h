#pragma once

#include <string>
#include <vector>

// What the window title tells about the studio.
struct StudioStatus {
    int frame = 0;
    int songRow = 0;   // counted from 0
    int songRows = 0;
    int framesPerSecond = 0;  // frames shown in the last second
    bool paused = false;
    bool looping = false;
    std::vector<std::string> failingFiles;
};

// "Morvanta studio | frame 1234 | clock 30.850 | row 26/48 | scene 2 Life | 50 fps | paused |
// loop | FAILING src/FS_Life.glsl"; the last three parts only when they apply. Rows count from 1;
// past the end of the song the row is "-".
std::string studioTitle(const StudioStatus& status);
