// Time per frame of each scene of the show, next to a reference pass, a trivial full-screen pass
// and a naive sphere-traced metaballs pass, all at 1280 x 720 in the demo's own window and
// context. Every timed frame ends with glFinish, so the software rasterizer's work is inside the
// time. The counters compare each frame with the reference pass timed just before and after the
// same benchmark, so a change of load between benchmarks does not skew them (runFrames).
//
// The reference pass works like the show's own shaders: per pixel, a good deal of arithmetic
// and two reads of a 32-bit float texture, written into a float target. A trivial pass, which
// only writes pixels, is no yardstick on a virtual machine: it runs at two or three speeds from
// one minute to the next (0.8, 1.0 or 1.5-2 ms) while passes that compute keep theirs. The
// reference pass's code is fixed: changing it changes every ratio ever taken against it.
// Instructions per frame, which no speed state moves, come from
// bench/frame-instructions/frame-instructions.sh.

#include "app/DemoWindow.h"
#include "show/Show.h"
#include "gl/RenderTarget.h"
#include "gl/ShaderError.h"
#include "gl/ShaderObject.h"
#include "gl/ShaderProgram.h"
#include "gl/ScreenFramebuffer.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* quadVertexSource = R"(#version 330 core
layout(location = 0) in vec3 corner;
void main() { gl_Position = vec4(corner.xy, 0.0, 1.0); }
)";

const ShaderSource quadVertex{quadVertexSource, "the quad vertex shader"};

// A fragment stage with FRAME_SIZE defined as the show's frame size in pixels.
std::string withFrameSize(const char* body)
{
    return "#version 330 core\n#define FRAME_SIZE vec2(" + std::to_string(frameWidth) + ".0, " +
           std::to_string(frameHeight) + ".0)\n" + body;
}

const std::string trivialFragmentSource = withFrameSize(R"(
out vec4 fragColor;
void main() { fragColor = vec4(gl_FragCoord.xy * (1.0 / FRAME_SIZE), 0.5, 1.0); }
)");

// Fixed forever (see the top of this file): arithmetic on every pixel, a read of the source
// texture where the pixel is and one a few pixels away, as a post-processing pass reads.
const std::string referenceFragmentSource = withFrameSize(R"(
uniform sampler2D source;
out vec4 fragColor;
void main()
{
    vec2 position = gl_FragCoord.xy * (1.0 / FRAME_SIZE);
    vec3 colour = texture(source, position).rgb;
    vec3 value = vec3(position, 0.5) + colour;
    for (int round = 0; round < 10; ++round) {
        value = abs(value.yzx * 1.37 - value * value * 0.61 + 0.25);
        value = value / (1.0 + dot(value, value) * 0.11);
    }
    vec3 near = texture(source, position + value.xy * (8.0 / FRAME_SIZE)).rgb;
    fragColor = vec4(value * 0.5 + near * colour, 1.0);
}
)");

// The straightforward way to draw the same balls: sphere tracing a smooth-min of eight sphere
// distances, 48 steps, a normal from six more evaluations, one light.
const std::string naiveFragmentSource = withFrameSize(R"(
uniform float aspectRatio;
uniform float ballPos[40];
uniform vec3 cameraPosition;
uniform mat3 cameraOrientation;
out vec4 fragColor;

float smoothMin(float a, float b, float k)
{
    float h = clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
    return mix(b, a, h) - k * h * (1.0 - h);
}

float distanceAt(vec3 p)
{
    float d = 1e9;
    for (int i = 0; i < 8; ++i) {
        vec3 centre = vec3(ballPos[5 * i], ballPos[5 * i + 1], ballPos[5 * i + 2]);
        d = smoothMin(d, length(p - centre) - (0.3 + 2.0 * ballPos[5 * i + 3]), 0.3);
    }
    return d;
}

void main()
{
    vec2 screen = gl_FragCoord.xy / FRAME_SIZE * 2.0 - 1.0;
    vec3 direction = normalize(cameraOrientation[0] + screen.x * aspectRatio * 0.62 * cameraOrientation[1]
                               + screen.y * 0.62 * cameraOrientation[2]);
    float t = 0.0;
    bool hit = false;
    for (int step = 0; step < 48; ++step) {
        float d = distanceAt(cameraPosition + t * direction);
        if (d < 0.001) { hit = true; break; }
        t += d;
        if (t > 8.0) break;
    }
    vec3 p = cameraPosition + t * direction;
    const vec2 e = vec2(0.001, 0.0);
    vec3 normal = normalize(vec3(distanceAt(p + e.xyy) - distanceAt(p - e.xyy),
                                 distanceAt(p + e.yxy) - distanceAt(p - e.yxy),
                                 distanceAt(p + e.yyx) - distanceAt(p - e.yyx)));
    float light = max(dot(normal, normalize(vec3(-0.4, 0.8, 0.5))), 0.0);
    vec3 background = mix(vec3(0.05, 0.06, 0.1), vec3(0.02, 0.01, 0.06), direction.y * 0.5 + 0.5);
    fragColor = vec4(hit ? vec3(0.2, 0.5, 0.9) * (0.2 + light) + pow(light, 40.0) : background, 1.0);
}
)");

struct BenchScreen {
    BenchScreen()
        : window(0),
          trivial(quadVertex, {trivialFragmentSource.c_str(), "the trivial pass"}),
          reference(quadVertex, {referenceFragmentSource.c_str(), "the reference pass"}),
          naive(quadVertex, {naiveFragmentSource.c_str(), "the naive metaballs pass"})
    {
        // The reference pass reads a picture of smooth colours in a target of its own.
        referenceSource.bind();
        drawQuad(trivial.name);
        referenceSource.unbind();
        glUseProgram(reference.name);
        glUniform1i(glGetUniformLocation(reference.name, "source"), 0);
        naiveAspectRatio = glGetUniformLocation(naive.name, "aspectRatio");
        naiveBallPos = glGetUniformLocation(naive.name, "ballPos");
        naiveCameraPosition = glGetUniformLocation(naive.name, "cameraPosition");
        naiveCameraOrientation = glGetUniformLocation(naive.name, "cameraOrientation");
    }

    // The state the demo's scene 1 starts from: the quad's vertex array bound (the torus pass
    // unbinds it), no depth test, no culling.
    void restoreQuadState() { show.restoreStartState(); }

    // One full-screen pass of `program` into the float target, where the metaballs go.
    void drawIntoTarget(GLuint program)
    {
        restoreQuadState();
        show.frameTarget.bind();
        drawQuad(program);
        show.frameTarget.unbind();
    }

    // One full-screen pass of `program` onto the window, where the pixelizer and scenes 2 and 3 go.
    void drawOnScreen(GLuint program)
    {
        restoreQuadState();
        glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
        glViewport(0, 0, frameWidth, frameHeight);
        drawQuad(program);
    }

    void drawQuad(GLuint program)
    {
        glUseProgram(program);
        glBindBuffer(GL_ARRAY_BUFFER, show.quad.quadBuffer);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }

    void drawReference()
    {
        restoreQuadState();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, referenceSource.texture);
        referenceTarget.bind();
        drawQuad(reference.name);
        referenceTarget.unbind();
    }

    void drawNaiveMetaballs(float time)
    {
        show.metaballs.evaluate(time);
        glUseProgram(naive.name);
        glUniform1f(naiveAspectRatio, 16.0f / 9.0f);
        glUniform1fv(naiveBallPos, 40, show.metaballs.ballPos.data());
        glUniform3fv(naiveCameraPosition, 1, show.metaballs.cameraPosition.data());
        glUniformMatrix3fv(naiveCameraOrientation, 1, GL_FALSE, show.metaballs.cameraOrientation.data());
        drawIntoTarget(naive.name);
    }

    DemoWindow window;
    Show show;
    ShaderProgram trivial;
    ShaderProgram reference;
    RenderTarget referenceSource{frameWidth, frameHeight};
    RenderTarget referenceTarget{frameWidth, frameHeight};
    ShaderProgram naive;
    GLint naiveAspectRatio = -1;
    GLint naiveBallPos = -1;
    GLint naiveCameraPosition = -1;
    GLint naiveCameraOrientation = -1;
};

// The window opens once, for the first benchmark that runs; without a display every
// benchmark reports why instead of running.
BenchScreen* benchScreen(benchmark::State& state)
{
    static std::string failure;
    static std::unique_ptr<BenchScreen> screen = []() -> std::unique_ptr<BenchScreen> {
        try {
            return std::make_unique<BenchScreen>();
        } catch (const std::exception& error) {
            failure = error.what();
        } catch (const char* error) {
            failure = describeShaderError(error);
        }
        return nullptr;
    }();
    if (!screen)
        state.SkipWithError(failure.c_str());
    return screen.get();
}

// Wall-clock and whole-process CPU seconds of one draw, finished with glFinish. The software
// rasterizer works in threads of its own, so the process's CPU time counts all of its work.
struct Cost {
    double wall = 0.0;
    double cpu = 0.0;
};

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

Cost costOf(auto&& draw)
{
    const double cpuStart = processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    draw();
    glFinish();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            processCpuSeconds() - cpuStart};
}

// Median cost of a few passes drawn by `draw`.
Cost medianCost(auto&& draw)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int pass = 0; pass < 15; ++pass) {
        const Cost cost = costOf(draw);
        wall.push_back(cost.wall);
        cpu.push_back(cost.cpu);
    }
    std::nth_element(wall.begin(), wall.begin() + 7, wall.end());
    std::nth_element(cpu.begin(), cpu.begin() + 7, cpu.end());
    return {wall[7], cpu[7]};
}

// Times `draw(frameIndex)` per iteration. The reference pass is timed right before and right
// after the timed loop; the frame's mean cost over the mean of those two gives the ratios:
// vs_reference in wall-clock time, cpu_vs_reference in CPU time of the whole process (the
// rasterizer's threads included), which other processes' load disturbs far less.
// reference_ms is the yardstick's own time.
template <typename Draw>
void runFrames(benchmark::State& state, BenchScreen& screen, Draw draw)
{
    const Cost before = medianCost([&] { screen.drawReference(); });
    screen.restoreQuadState();
    Cost frames;
    long frame = 0;
    for (auto _ : state) {
        const Cost cost = costOf([&] { draw(frame); });
        frames.wall += cost.wall;
        frames.cpu += cost.cpu;
        ++frame;
    }
    const Cost after = medianCost([&] { screen.drawReference(); });
    if (frame == 0)
        return;
    const double wall = frames.wall / static_cast<double>(frame);
    const double cpu = frames.cpu / static_cast<double>(frame);
    const double referenceWall = 0.5 * (before.wall + after.wall);
    const double referenceCpu = 0.5 * (before.cpu + after.cpu);
    const auto ratio = [](double cost, double yardstick) { return yardstick > 0.0 ? cost / yardstick : 0.0; };
    state.counters["vs_reference"] = ratio(wall, referenceWall);
    state.counters["cpu_vs_reference"] = ratio(cpu, referenceCpu);
    state.counters["reference_ms"] = 1e3 * referenceWall;
}

// Each scene's frames run through a spread of clock values inside it, 0.25 apart.
double clockIn(double sceneStart, long frame)
{
    return sceneStart + 0.25 * static_cast<double>(frame % 80) + 0.0125;
}

void BM_TrivialPass(benchmark::State& state)
{
    if (BenchScreen* screen = benchScreen(state))
        runFrames(state, *screen, [&](long) { screen->drawOnScreen(screen->trivial.name); });
}

void BM_ReferencePass(benchmark::State& state)
{
    if (BenchScreen* screen = benchScreen(state))
        runFrames(state, *screen, [&](long) { screen->drawReference(); });
}

void BM_TrivialPassIntoTarget(benchmark::State& state)
{
    if (BenchScreen* screen = benchScreen(state))
        runFrames(state, *screen, [&](long) { screen->drawIntoTarget(screen->trivial.name); });
}

void BM_NaiveMetaballs(benchmark::State& state)
{
    if (BenchScreen* screen = benchScreen(state))
        runFrames(state, *screen, [&](long frame) { screen->drawNaiveMetaballs(static_cast<float>(clockIn(0.0, frame))); });
}

void BM_Scene1(benchmark::State& state)
{
    if (BenchScreen* screen = benchScreen(state))
        runFrames(state, *screen, [&](long frame) { screen->show.drawFrame(clockIn(0.0, frame)); });
}

void BM_Scene2(benchmark::State& state)
{
    if (BenchScreen* screen = benchScreen(state))
        runFrames(state, *screen, [&](long frame) { screen->show.drawFrame(clockIn(20.0, frame)); });
}

void BM_Scene3(benchmark::State& state)
{
    if (BenchScreen* screen = benchScreen(state))
        runFrames(state, *screen, [&](long frame) { screen->show.drawFrame(clockIn(40.0, frame)); });
}

// Showing a finished frame in a window that is not 1280 x 720 (FramePresenter): nothing at all
// on a 1280 x 720 screen; run it inside a larger or smaller virtual screen to time the scaling.
void BM_PresentFrame(benchmark::State& state)
{
    if (BenchScreen* screen = benchScreen(state))
        runFrames(state, *screen, [&](long) { screen->window.presenter->present(); });
}

}  // namespace

BENCHMARK(BM_ReferencePass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_TrivialPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_TrivialPassIntoTarget)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Scene1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Scene2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Scene3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_NaiveMetaballs)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
