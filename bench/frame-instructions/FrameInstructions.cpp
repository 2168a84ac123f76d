// Draws frames of each scene for a run under valgrind's callgrind, which counts the instructions
// they take: a figure that, unlike time, does not move with the machine's load or speed state.
// Started with --instr-atstart=no, callgrind counts nothing until the first measured frame: the
// start-up and one warm-up frame per scene, in which the software rasterizer compiles that
// scene's shaders, stay outside. After each scene's frames the counts of all threads (the
// rasterizer's included) are written out under the name "scene-N" and zeroed.
//   frame-instructions [FRAMES_PER_SCENE [SCENES]]
//   frame-instructions --frames LIST
// The frames are spread evenly over each scene (16 of them unless told otherwise), each drawn
// as the demo draws it and finished with glFinish. SCENES picks some of them, e.g. "1" or "23";
// all three by default. With --frames, each listed frame (e.g. "400,770") is counted on its own,
// under the name "frame-N"; a frame of scenes 2 or 3 is drawn from whatever grid the frames
// before it left, which changes what it shows but hardly what it costs. Run it as
// frame-instructions.sh does.
#include "app/DemoWindow.h"
#include "capture/CaptureOptions.h"
#include "show/Show.h"
#include "show/Timeline.h"

#include <GL/glew.h>
#include <valgrind/callgrind.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct SceneFrames {
    const char* dumpName;
    double startClock;
    int frameCount;
};

constexpr std::array<SceneFrames, 3> scenes{{
    {"scene-1", 0.0, metaballsFrames},
    {"scene-2", sceneLength, lifeFrames},
    {"scene-3", 2.0 * sceneLength, torusFrames},
}};

void drawFinished(Show& show, double clock)
{
    show.drawFrame(clock);
    glFinish();
}

int framesPerScene(int argc, char** argv)
{
    if (argc < 2)
        return 16;
    const int count = std::atoi(argv[1]);
    if (count < 1 || count > lifeFrames)
        throw std::runtime_error(std::string("FRAMES_PER_SCENE must be 1 to 800, not '") + argv[1] + "'");
    return count;
}

// Which scenes to count, by their digits.
std::array<bool, 3> chosenScenes(int argc, char** argv)
{
    if (argc < 3)
        return {true, true, true};
    std::array<bool, 3> chosen{};
    for (const char* digit = argv[2]; *digit != '\0'; ++digit) {
        if (*digit < '1' || *digit > '3')
            throw std::runtime_error(std::string("SCENES must be digits 1 to 3, not '") + argv[2] + "'");
        chosen[static_cast<std::size_t>(*digit - '1')] = true;
    }
    return chosen;
}

}  // namespace

// Counts each listed frame on its own, after one warm-up draw of each scene it is in.
void countListedFrames(const std::vector<int>& frames)
{
    DemoWindow window(0);
    Show show;
    for (int frame : frames) {
        show.restoreStartState();
        drawFinished(show, clockStep * frame);
    }
    CALLGRIND_START_INSTRUMENTATION;
    for (int frame : frames) {
        show.restoreStartState();
        CALLGRIND_ZERO_STATS;
        drawFinished(show, clockStep * frame);
        CALLGRIND_DUMP_STATS_AT(("frame-" + std::to_string(frame)).c_str());
    }
    CALLGRIND_STOP_INSTRUMENTATION;
}

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::string(argv[1]) == "--frames") {
            countListedFrames(parseFrameList(argv[2], lastFrame));
            return 0;
        }
        const int count = framesPerScene(argc, argv);
        const std::array<bool, 3> chosen = chosenScenes(argc, argv);
        DemoWindow window(0);
        Show show;
        for (std::size_t scene = 0; scene < scenes.size(); ++scene)
            if (chosen[scene]) {
                show.restoreStartState();
                drawFinished(show, scenes[scene].startClock);
            }

        CALLGRIND_START_INSTRUMENTATION;
        for (std::size_t index = 0; index < scenes.size(); ++index) {
            if (!chosen[index])
                continue;
            const SceneFrames& scene = scenes[index];
            show.restoreStartState();
            CALLGRIND_ZERO_STATS;
            for (int sample = 0; sample < count; ++sample) {
                const int frame = sample * scene.frameCount / count;
                drawFinished(show, scene.startClock + clockStep * frame);
            }
            CALLGRIND_DUMP_STATS_AT(scene.dumpName);
        }
        CALLGRIND_STOP_INSTRUMENTATION;
        std::printf("%d frames per scene\n", count);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "frame-instructions: %s\n", error.what());
        return 1;
    }
}
