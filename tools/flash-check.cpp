// flash-check: counts general flashes over the whole show (WCAG 2.3.1: at most three pairs of
// opposing changes of 10 % or more in relative luminance over a quarter of the screen in any
// second; see analysis/FlashCounter.h for how they are counted).
//
//   flash-check [--per-frame FILE] [--raw WIDTHxHEIGHT]
//
//   (no --raw)         renders the show's 2401 frames offline, as demo-capture does; needs an
//                      X display (xvfb-run -a -s "-screen 0 1280x720x24" ./flash-check)
//   --raw WxH          reads 8-bit RGB frames at 50 a second from standard input instead, e.g.
//                      ffmpeg -i demo.mp4 -f rawvideo -pix_fmt rgb24 - | ./flash-check --raw 1280x720
//   --per-frame FILE   writes one line per frame: frame, flashes in the second ending with it,
//                      mean relative luminance, mean sRGB value (both 0..1), and the largest
//                      share of the screen that changed together up or down (0..1)
//
// Exit status 0 when no second holds more than three flashes, 1 when one does, 2 on a usage or
// start-up error.

#include "show/StartupError.h"
#include "show/Timeline.h"
#include "analysis/FlashCounter.h"
#include "capture/ShowCapture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int mostFlashesAllowed = 3;

const char* const usage =
    "usage: flash-check [--per-frame FILE] [--raw WIDTHxHEIGHT]\n"
    "  renders the show (or reads raw RGB24 frames from standard input with --raw) and counts\n"
    "  general flashes per second over a quarter of the screen (at most 3 allowed)\n";

struct Options {
    std::string perFrameFile;
    int rawWidth = 0;
    int rawHeight = 0;
};

bool parseSize(const std::string& text, int& width, int& height)
{
    char rest = 0;
    return std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &rest) == 2 && width > 0 && height > 0;
}

// Writes the per-frame lines and keeps the seconds that hold flashes, as runs of seconds (named
// by their last frame) with the same count.
class Report {
public:
    explicit Report(const std::string& perFrameFile)
    {
        if (!perFrameFile.empty()) {
            perFrame = std::make_unique<std::ofstream>(perFrameFile);
            if (!*perFrame)
                throw std::runtime_error("cannot write \"" + perFrameFile + "\"");
            *perFrame << "frame flashes luminance brightness together\n";
        }
    }

    void add(const FlashCounter& counter)
    {
        const int frame = counter.framesAdded() - 1;
        const int flashes = counter.flashesInLastSecond();
        if (perFrame)
            *perFrame << frame << ' ' << flashes << ' ' << counter.meanLuminance() << ' ' << counter.meanBrightness()
                      << ' ' << counter.changedTogether() << '\n';
        if (flashes > 0 && !runs.empty() && runs.back().flashes == flashes && runs.back().last == frame - 1)
            runs.back().last = frame;
        else if (flashes > 0)
            runs.push_back({frame, frame, flashes});
    }

    int print(const FlashCounter& counter) const
    {
        std::printf("frames: %d\n", counter.framesAdded());
        for (const Run& run : runs)
            std::printf("seconds ending with frames %d-%d: %d flash%s over a quarter of the screen\n", run.first,
                        run.last, run.flashes, run.flashes == 1 ? "" : "es");
        const int worstEnd = counter.worstSecondEnd();
        std::printf("most flashes in any second: %d (the second of frames %d-%d; at most %d allowed)\n",
                    counter.worstFlashes(), worstEnd - framesPerSecond + 1 < 0 ? 0 : worstEnd - framesPerSecond + 1,
                    worstEnd, mostFlashesAllowed);
        const bool met = counter.worstFlashes() <= mostFlashesAllowed;
        std::printf("%s\n", met ? "within the general flash threshold" : "OVER the general flash threshold");
        return met ? 0 : 1;
    }

private:
    struct Run {
        int first;
        int last;
        int flashes;
    };
    std::unique_ptr<std::ofstream> perFrame;
    std::vector<Run> runs;
};

int checkShow(Report& report)
{
    ShowCapture capture;
    FlashCounter counter(capture.reader.width, capture.reader.height, framesPerSecond);
    capture.run(
        displayedFrames - 1, [](int) { return true; },
        [&](int, const std::vector<std::uint8_t>& rgba) {
            counter.addFrame(rgba.data(), 4);
            report.add(counter);
        });
    return report.print(counter);
}

int checkRawFrames(Report& report, int width, int height)
{
    FlashCounter counter(width, height, framesPerSecond);
    std::vector<std::uint8_t> frame(static_cast<size_t>(width) * height * 3);
    while (std::fread(frame.data(), 1, frame.size(), stdin) == frame.size()) {
        counter.addFrame(frame.data(), 3);
        report.add(counter);
    }
    if (counter.framesAdded() == 0)
        throw std::runtime_error("no whole frame of " + std::to_string(width) + "x" + std::to_string(height) +
                                 " RGB24 on standard input");
    return report.print(counter);
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--per-frame" && i + 1 < argc) {
            options.perFrameFile = argv[++i];
        } else if (argument == "--raw" && i + 1 < argc && parseSize(argv[i + 1], options.rawWidth, options.rawHeight)) {
            ++i;
        } else {
            std::cerr << "flash-check: unknown option, or one without its value: \"" << argument << "\"\n" << usage;
            return 2;
        }
    }
    try {
        Report report(options.perFrameFile);
        if (options.rawWidth > 0)
            return checkRawFrames(report, options.rawWidth, options.rawHeight);
        return checkShow(report);
    } catch (...) {
        std::cerr << "flash-check: " << describeCurrentException() << std::endl;
        return 2;
    }
}
