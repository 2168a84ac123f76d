#pragma once

#include "app/DemoWindow.h"
#include "app/Show.h"
#include "studio/FileWatcher.h"
#include "studio/FramePlayer.h"
#include "studio/FrameRateMeter.h"
#include "studio/MasterClock.h"
#include "studio/ShaderReloader.h"
#include "studio/Soundtrack.h"
#include "studio/StudioCommand.h"
#include "studio/StudioOptions.h"
#include "studio/Transport.h"

#include <cstdint>
#include <string>

// The show in a 1280 x 720 window with its music, playable from any frame, rebuilt while it runs
// whenever one of its files changes. Everything the keyboard does is a public call, so that
// tests drive the studio without one. Shader and song files are found as the demo finds them: at
// their relative paths from the working folder, else beside the program.
class Studio {
public:
    explicit Studio(const StudioOptions& options);
    Studio(const Studio&) = delete;
    Studio& operator=(const Studio&) = delete;

    // Runs until Escape or the window is closed.
    void run();
    // One turn of the loop: events, file checks, the clock, at most one frame. False once the
    // studio should end.
    bool runOnce();

    void execute(StudioCommand command);
    void seek(int frame);
    // Checks the watched files now (run does so five times a second) and rebuilds what changed.
    void reloadChangedFiles();
    void reloadAllFiles();

    // Draws the current frame into the window's back buffer without showing it.
    void drawCurrentFrame();

    int frame() const { return transport.frame(); }
    bool paused() const { return transport.paused(); }
    bool looping() const { return transport.looping(); }
    std::string title();
    const Soundtrack& soundtrack() const { return music; }
    const ShaderReloader& shaderReloader() const { return shaders; }
    const FramePlayer& framePlayer() const { return player; }

private:
    void handleEvents();
    void reloadShaderPair(int pair, const std::string& reason);
    void reloadSong(const std::string& reason);
    void showFrame(int frame);
    void updateTitle(std::int64_t now, bool force);

    DemoWindow window;
    Show show;
    Soundtrack music;
    MasterClock clock;
    Transport transport;
    FramePlayer player;
    ShaderReloader shaders;
    FileWatcher watcher;
    FrameRateMeter frameRate;
    bool quitRequested = false;
    bool redrawWanted = false;
    int shownFrame = -1;
    std::int64_t nextFileCheck = 0;
    std::int64_t nextTitleUpdate = 0;
    std::string shownTitle;
};
