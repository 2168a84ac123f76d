#pragma once

#include "studio/Studio.h"
#include "support/BuildPaths.h"
#include "support/DisplayConnection.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// A pixelizer that ignores its picture: the whole window magenta, wherever the pixelizer draws
// (at frame 780 that is the whole window).
inline constexpr const char* magentaPixelizer = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// A studio test's working folder: a copy of the show's shader and song files, which the test
// edits, as the working directory; and a wall clock the test moves by hand, so that settling
// times pass without waiting.
class StudioWorkspace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "studio tests need an X display: run them under xvfb-run";
        ASSERT_TRUE(holdDisplayConnection());
        namespace fs = std::filesystem;
        const fs::path source(demoSourceDir());
        fs::create_directories(files.path / "src");
        fs::create_directories(files.path / "res");
        for (const fs::directory_entry& entry : fs::directory_iterator(source / "src"))
            if (entry.path().extension() == ".glsl")
                fs::copy_file(entry.path(), files.path / "src" / entry.path().filename());
        for (const char* song : {"res/korvane.sng", "res/korvane.pat"})
            fs::copy_file(source / song, files.path / song);
        previousDirectory = fs::current_path();
        fs::current_path(files.path);
    }

    void TearDown() override
    {
        if (!previousDirectory.empty())
            std::filesystem::current_path(previousDirectory);
    }

    StudioOptions pausedAt(int frame) const
    {
        StudioOptions options;
        options.startFrame = frame;
        options.paused = true;
        return options;
    }

    MasterClock::WallMicroseconds testClock()
    {
        return [this] { return wall; };
    }

    void write(const std::string& path, const std::string& text)
    {
        std::ofstream(files.path / path, std::ios::binary | std::ios::trunc) << text;
    }
    std::string original(const std::string& path) const { return readFile(files.path / path); }

    // Lets `microseconds` pass on the test's clock, then checks the files as the studio's loop does.
    void after(std::int64_t microseconds, Studio& studio)
    {
        studio.checkFiles();  // sees the change
        wall += microseconds;
        studio.checkFiles();  // reads it if it has settled
    }

    // Waits for what only real time brings (the sound device playing on) until `condition`
    // holds, giving up after `limit`; whether it holds.
    template <class Condition>
    static bool waitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    TempDirectory files;
    std::filesystem::path previousDirectory;
    std::int64_t wall = 1000000000;
};
