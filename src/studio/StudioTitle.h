#pragma once

#include "show/Timeline.h"

#include <string>
#include <vector>

// What the window title tells about the studio.
struct StudioStatus {
    int frame = 0;
    int songRow = 0;   // counted from 0
    int songRows = 0;
    int framesPerSecond = -1;  // frames shown in the last second; -1 while not known
    bool paused = false;
    bool looping = false;
    std::vector<std::string> failingFiles;  // shaders that do not build, a song that cannot be made
    int songWarnings = 0;  // the reader's complaints about the song that plays
};

// "Morvanta studio | frame 1234 | 24.68 s | scene clock 30.850 | row 26 of 48 | scene 2 Life |
// 50 fps | paused | loop | song: 2 warnings | FAILING src/FS_Life.glsl"; the last four parts only
// when they apply.
// The time is where the frame is heard in the music; the scene clock is what the shaders see (20
// units a scene). Rows count from 0, as the song file's comments and the sync table do; past the
// end of the song the row is "-" (the last frame keeps the last row). Paused, or before a whole
// second of playing, no frame rate.
std::string studioTitle(const StudioStatus& status);

// "scene 2 Life", as the title and the status line name a scene.
const char* sceneName(Scene scene);
