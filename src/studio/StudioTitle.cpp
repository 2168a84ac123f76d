#include "studio/StudioTitle.h"

#include "studio/FrameTimeline.h"

#include <cstdio>
#include <string>

const char* sceneName(Scene scene)
{
    switch (scene) {
    case Scene::Metaballs:
        return "scene 1 metaballs";
    case Scene::Life:
        return "scene 2 Life";
    case Scene::Torus:
        return "scene 3 torus";
    case Scene::End:
        break;
    }
    return "end";
}

std::string studioTitle(const StudioStatus& status)
{
    // Past the end of the music (a shortened song) there is no row. The last frame starts a few
    // samples after the song's last one and still belongs to its last row.
    int songRow = status.songRow;
    if (status.frame == lastFrame && songRow == status.songRows && songRow > 0)
        songRow = status.songRows - 1;
    char row[24] = "-";
    if (songRow < status.songRows)
        std::snprintf(row, sizeof row, "%d", songRow);
    char numbers[200];
    std::snprintf(numbers, sizeof numbers, "Morvanta studio | frame %d | %.2f s | scene clock %.3f | row %s of %d | %s",
                  status.frame, static_cast<double>(microsecondsAtFrame(status.frame)) / 1e6,
                  clockAtFrame(status.frame), row, status.songRows, sceneName(sceneOfFrame(status.frame)));
    std::string title = numbers;
    // Paused, nothing is drawn at a rate worth telling.
    if (status.paused)
        title += " | paused";
    else if (status.framesPerSecond >= 0)
        title += " | " + std::to_string(status.framesPerSecond) + " fps";
    if (status.looping)
        title += " | loop";
    if (status.songWarnings > 0)
        title += " | song: " + std::to_string(status.songWarnings) + (status.songWarnings == 1 ? " warning" : " warnings");
    if (!status.failingFiles.empty()) {
        title += " | FAILING";
        for (const std::string& file : status.failingFiles)
            title += " " + file;
    }
    return title;
}
