#include "studio/TimelineStrip.h"

#include "studio/FrameTimeline.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>

std::vector<TimelineMarks::Hit> readSyncHits(const std::string& lifeShaderPath)
{
    static const std::regex integer(R"(const\s+int\s+(\w+)\s*=\s*(\d+)\s*;)");
    static const std::regex masks(R"(uvec4\(\s*0x([0-9a-fA-F]+)u\s*,\s*0x([0-9a-fA-F]+)u\s*,\s*0x([0-9a-fA-F]+)u\s*,\s*0x([0-9a-fA-F]+)u\s*\))");
    std::ifstream file(lifeShaderPath);
    std::vector<TimelineMarks::Hit> hits;
    long samplesPerTick = 0;
    int row = -1;
    bool inTable = false;
    std::string line;
    while (std::getline(file, line)) {
        if (line.find("sync table begin") != std::string::npos) {
            inTable = true;
            continue;
        }
        if (!inTable)
            continue;
        if (line.find("sync table end") != std::string::npos)
            break;
        std::smatch match;
        if (std::regex_search(line, match, integer)) {
            if (match[1] == "SAMPLES_PER_TICK")
                samplesPerTick = std::stol(match[2].str());
            else if (match[1] == "SYNC_FIRST_ROW")
                row = std::stoi(match[2].str());
            continue;
        }
        if (row < 0 || samplesPerTick <= 0 || !std::regex_search(line, match, masks))
            continue;
        for (int lane = 0; lane < 4; ++lane) {
            const unsigned long mask = std::stoul(match[lane + 1].str(), nullptr, 16);
            for (int tick = 0; tick < 16; ++tick) {
                if ((mask >> tick & 1u) == 0)
                    continue;
                const long sample = (16L * row + tick) * samplesPerTick;
                hits.push_back({static_cast<int>((sample + samplesPerFrame - 1) / samplesPerFrame),
                                static_cast<TimelineMarks::Lane>(lane)});
            }
        }
        ++row;
    }
    return hits;
}

void TimelineStrip::layout(int windowWidth, int windowHeight)
{
    left = margin;
    right = std::max(left + 1, windowWidth - margin);
    bottom = windowHeight;
    top = windowHeight - height;
}

bool TimelineStrip::contains(int x, int y) const
{
    return y >= top && y < bottom && x >= left - margin && x < right + margin;
}

// The first and the last pixel column are the first and the last frame; the nearest in between.
int TimelineStrip::frameAt(int x) const
{
    const long columns = std::max(right - left - 1, 1);
    const long frame = (2L * (x - left) * lastFrame + columns) / (2 * columns);
    return static_cast<int>(std::clamp<long>(frame, 0, lastFrame));
}

int TimelineStrip::xOf(int frame) const
{
    const long columns = std::max(right - left - 1, 1);
    return left + static_cast<int>((2L * clampToShow(frame) * columns + lastFrame) / (2L * lastFrame));
}
