// How long the studio takes to show a frame after a seek: the frame drawn exactly as the demo
// draws it when playing from frame 0, which for scenes 2 and 3 means replaying the automaton
// from its seed or from a snapshot. Each seek ends with glFinish, so the software rasterizer's
// work is inside the time.
//
// BM_SeekToFrame/from:0/to:2400/cold:1 is the worst case: no snapshot yet (the studio has just
// started, or a metaballs or Life shader has just changed), the last frame, all 1599 earlier
// generations replayed. cold:0 is the same seek once the snapshots exist.
//
// BM_LifeShaderSaveAtLastFrame is what a maker waits for after saving the Life shader with the
// studio paused at frame 2400: the studio reads and builds the program, drops the generations it
// saved, and replays all of them to show the frame again.

#include "app/DemoWindow.h"
#include "show/Show.h"
#include "studio/FramePlayer.h"
#include "studio/Studio.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// The studio's kind of window: the frame's size on the desktop (the scene benchmarks hold the full
// screen).
struct SeekScreen {
    DemoWindow window{0, sf::Style::Titlebar | sf::Style::Close};
    Show show;
    FramePlayer player{show};
};

SeekScreen* seekScreen(benchmark::State& state)
{
    static std::string failure;
    static std::unique_ptr<SeekScreen> screen = []() -> std::unique_ptr<SeekScreen> {
        try {
            return std::make_unique<SeekScreen>();
        } catch (const std::exception& error) {
            failure = error.what();
        } catch (const char* error) {
            failure = std::string("a shader file failed: ") + error;
        }
        return nullptr;
    }();
    if (!screen) {
        state.SkipWithError(failure.c_str());
        return nullptr;
    }
    screen->window.window.setActive(true);
    return screen.get();
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void BM_SeekToFrame(benchmark::State& state)
{
    SeekScreen* screen = seekScreen(state);
    if (screen == nullptr)
        return;
    const int from = static_cast<int>(state.range(0));
    const int to = static_cast<int>(state.range(1));
    const bool cold = state.range(2) != 0;
    double cpu = 0.0;
    long replayed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold)
            screen->player.forgetLifeHistory();
        screen->player.draw(from);
        glFinish();
        const long stepsBefore = screen->player.replayedSteps();
        const double cpuStart = processCpuSeconds();
        state.ResumeTiming();

        screen->player.draw(to);
        glFinish();

        state.PauseTiming();
        cpu += processCpuSeconds() - cpuStart;
        replayed += screen->player.replayedSteps() - stepsBefore;
        state.ResumeTiming();
    }
    const auto seeks = static_cast<double>(state.iterations());
    // The rasterizer's threads count in the process's CPU time, which other processes' load
    // disturbs less than the wall-clock time.
    state.counters["cpu_ms"] = seeks > 0 ? 1e3 * cpu / seeks : 0.0;
    state.counters["steps"] = seeks > 0 ? static_cast<double>(replayed) / seeks : 0.0;
}

// A copy of the show's files from the working folder (the build's), to be edited, made the working
// folder while it lives.
class StudioFilesCopy {
public:
    StudioFilesCopy() : previous(std::filesystem::current_path())
    {
        namespace fs = std::filesystem;
        // Under $TMPDIR, as temp_directory_path finds it.
        std::string pattern = (fs::temp_directory_path() / "studio-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch folder in " + fs::temp_directory_path().string());
        folder = pattern;
        for (const char* subfolder : {"src", "res"})
            fs::copy(previous / subfolder, folder / subfolder, fs::copy_options::recursive);
        fs::current_path(folder);
    }
    ~StudioFilesCopy()
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    StudioFilesCopy(const StudioFilesCopy&) = delete;
    StudioFilesCopy& operator=(const StudioFilesCopy&) = delete;

    std::filesystem::path folder;

private:
    std::filesystem::path previous;
};

void BM_LifeShaderSaveAtLastFrame(benchmark::State& state)
{
    StudioFilesCopy files;
    const std::filesystem::path shader = files.folder / "src" / "FS_Life.glsl";
    std::string text;
    {
        std::ifstream in(shader, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    StudioOptions options;
    options.startFrame = lastFrame;
    options.paused = true;
    Studio studio(options);
    studio.drawCurrentFrame();
    glFinish();
    int save = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Another comment at the end each time: the program builds anew, the automaton is the same.
        std::ofstream(shader, std::ios::binary | std::ios::trunc) << text << "// save " << ++save << "\n";
        state.ResumeTiming();

        studio.reloadChangedFiles();
        studio.drawCurrentFrame();
        glFinish();
    }
    if (studio.frame() != lastFrame || studio.framePlayer().replayedSteps() < save * (lastFrame - torusFirstFrame))
        state.SkipWithError("the save did not replay the automaton to the last frame");
}

}  // namespace

BENCHMARK(BM_LifeShaderSaveAtLastFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK(BM_SeekToFrame)
    ->ArgNames({"from", "to", "cold"})
    ->Args({0, lastFrame, 1})
    ->Args({0, lastFrame, 0})
    ->Args({lastFrame, torusFirstFrame, 0})
    ->Args({lastFrame, lifeFirstFrame - 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
