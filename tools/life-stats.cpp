// life-stats: plays the show's own frames through scene 2 and scene 3 and reports how lively
// the Life automaton stays, generation by generation, from the real seed: the last 32 x 32
// metaballs picture of scene 1. Only the grid counts, so the frames advance the automaton
// without drawing their pictures (Show::advanceWithoutPicture), as the capture does between the
// frames it saves.
//
//   life-stats [--summary] [--last-seed-frame]
//
//   --summary          print only the figures at the end, not one line per generation
//   --last-seed-frame  accepted for the scripts that pass it: only scene 1's last seed is ever
//                      drawn now (the metaballs picture depends on the clock alone)
//
// Needs an X display like the demo (xvfb-run -a -s "-screen 0 1280x720x24" ./life-stats).
// Exit status 0 when the goal is met (never unchanged for more than 50 generations in a row,
// never fewer than 5 % of the cells alive), 1 when it is missed, 2 on a usage or start-up error.

#include "app/DemoWindow.h"
#include "show/FrameLoop.h"
#include "show/Show.h"
#include "analysis/LifeLiveliness.h"
#include "gl/ShaderError.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

namespace {

constexpr int longestStillRunAllowed = 50;
constexpr double fewestLiveFractionAllowed = 0.05;

std::vector<float> readLifeGrid(const Show& show)
{
    std::vector<float> texels(static_cast<size_t>(show.lifeTarget.width) * show.lifeTarget.height * 4);
    // The software rasterizer has been seen to hand back a stale grid now and then without this.
    glFinish();
    glBindTexture(GL_TEXTURE_2D, show.lifeTarget.texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, texels.data());
    return texels;
}

// Follows the automaton through the show's frames: the seed is the last frame of scene 1, and
// every frame of scenes 2 and 3 shows the next generation.
class GenerationRecorder : public FrameLoop::FrameHooks {
public:
    GenerationRecorder(const Show& show, bool perGeneration) : show(show), perGeneration(perGeneration) {}

    void frameDrawn(const SceneClock& now) override
    {
        const int frame = now.frame();
        if (frame == lifeFirstFrame - 1) {
            std::printf("seed: the metaballs picture at clock %.17g\n", now.value());
            if (perGeneration)
                std::printf("generation frame live changed\n");
        }
        if (frame < lifeFirstFrame)
            return;
        liveliness.record(readLifeGrid(show));
        if (perGeneration) {
            const LifeLiveliness::Generation& g = liveliness.generations.back();
            std::printf("%d %d %d %d\n", frame - lifeFirstFrame + 1, frame, g.live, g.changed);
        }
    }

    LifeLiveliness liveliness;

private:
    const Show& show;
    const bool perGeneration;
};

int run(bool perGeneration)
{
    DemoWindow demoWindow(0);
    Show show;
    GenerationRecorder recorder(show, perGeneration);
    FrameLoop([&show](double clock) { show.advanceWithoutPicture(clock); }, recorder).run();
    const LifeLiveliness& liveliness = recorder.liveliness;

    long liveTotal = 0;
    long changedTotal = 0;
    for (const LifeLiveliness::Generation& g : liveliness.generations) {
        liveTotal += g.live;
        changedTotal += g.changed;
    }
    const double generations = static_cast<double>(liveliness.generations.size());
    const double cells = LifeLiveliness::cellCount;
    const double fewestFraction = liveliness.fewestLive / cells;
    const bool met = liveliness.longestUnchangedRun <= longestStillRunAllowed &&
                     fewestFraction >= fewestLiveFractionAllowed;
    std::printf("generations: %.0f (scene 2 and scene 3)\n", generations);
    std::printf("longest run of unchanged generations: %d (goal: at most %d)\n", liveliness.longestUnchangedRun,
                longestStillRunAllowed);
    std::printf("fewest live cells: %d of %.0f = %.1f %% at generation %d (goal: at least %.0f %%)\n",
                liveliness.fewestLive, cells, 100.0 * fewestFraction, liveliness.fewestLiveAt + 1,
                100.0 * fewestLiveFractionAllowed);
    std::printf("mean live cells: %.1f (%.1f %%), mean changed cells per generation: %.1f\n", liveTotal / generations,
                100.0 * liveTotal / generations / cells, changedTotal / generations);
    std::printf("goal %s\n", met ? "met" : "MISSED");
    return met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    bool perGeneration = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--summary") == 0) {
            perGeneration = false;
        } else if (std::strcmp(argv[i], "--last-seed-frame") == 0) {
            continue;
        } else {
            std::fprintf(stderr, "life-stats: unknown option \"%s\"\nusage: life-stats [--summary] [--last-seed-frame]\n",
                         argv[i]);
            return 2;
        }
    }
    try {
        return run(perGeneration);
    } catch (const char* thrown) {
        std::fprintf(stderr, "life-stats: %s\n", describeShaderError(thrown).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "life-stats: %s\n", error.what());
    }
    return 2;
}
