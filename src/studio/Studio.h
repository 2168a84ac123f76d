#pragma once

#include "app/DemoWindow.h"
#include "show/Show.h"
#include "studio/DataFileLocations.h"
#include "studio/FramePlayer.h"
#include "studio/FrameRateMeter.h"
#include "studio/LoopExport.h"
#include "studio/MasterClock.h"
#include "studio/ShaderReloader.h"
#include "studio/Soundtrack.h"
#include "studio/StandInShaders.h"
#include "studio/StudioCommand.h"
#include "studio/StudioInput.h"
#include "studio/StudioOptions.h"
#include "studio/StudioOverlay.h"
#include "studio/StudioReloads.h"
#include "studio/Transport.h"

#include <cstdint>
#include <memory>
#include <string>

// The show in a window of the frame's size with its music, playable from any frame, rebuilt while it runs
// whenever one of its files changes. Everything the keyboard and the mouse do is a public call,
// so that tests drive the studio without them. Shader and song files are found as the demo finds
// them: at their relative paths from the working folder, else beside the program; a file taken
// from beside the program is replaced by the working folder's as soon as that appears.
class Studio : private StudioInput::Target {
public:
    // See StudioReloads.
    static constexpr std::int64_t settleTime = StudioReloads::settleTime;  // microseconds
    static constexpr std::int64_t failureGrace = StudioReloads::failureGrace;
    // The music heard after a step or a scrub while paused.
    static constexpr std::int64_t scrubSoundLength = 120000;

    explicit Studio(const StudioOptions& options, MasterClock::WallMicroseconds wallClock = steadyMicroseconds);
    Studio(const Studio&) = delete;
    Studio& operator=(const Studio&) = delete;

    // Runs until Escape or the window is closed; then the music stops and the window is hidden.
    void run();
    // One turn of the loop: events, file checks, the clock, at most one frame. False once the
    // studio should end.
    bool runOnce();

    void execute(StudioCommand command) override;
    void seek(int frame);
    // Goes to a typed frame ("1234") or time ("20.5s", "0:20.5"); false (and nothing moves) for
    // text that is neither.
    bool goTo(const std::string& text) override;
    // Checks the watched files as run does twenty times a second: rebuilds what changed and has
    // settled; a shader that fails soon after a change is reported only if it stays broken.
    void checkFiles();
    // Checks the watched files now and rebuilds whatever changed, settled or not, and reports
    // every failure at once.
    void reloadChangedFiles();
    void reloadAllFiles();
    // Saves the current frame as frame-NNNN.png in `folder` (the working folder by default): the
    // picture demo-capture --png gives. Returns the file's path.
    std::string exportFrame(const std::string& folder = ".");
    // Saves the loop range (the scene played when none is set) as loop-AAAA-BBBB.wav now and
    // starts making loop-AAAA-BBBB.mp4 beside it (see LoopExport); the window says when it is done.
    LoopExport::Started exportLoop(const std::string& folder = ".");
    LoopExport& loopExporter() { return loopExport; }

    // The mouse, in window pixels (y down): on the timeline strip the left button scrubs, the right
    // button drags a loop range; the wheel steps frames anywhere.
    void mousePressed(int x, int y, bool rightButton) { input.mousePressed(x, y, rightButton); }
    void mouseMoved(int x, int y) { input.mouseMoved(x, y); }
    void mouseReleased(int x, int y, bool rightButton) { input.mouseReleased(x, y, rightButton); }
    void wheel(int steps) { input.wheel(steps); }
    // Typing after G: characters, Enter, Backspace, Escape.
    void typed(char32_t character) { input.typed(character); }
    // The window got a new size; the picture is scaled into it.
    void resized(unsigned width, unsigned height) override;

    // Draws the current frame into the window's back buffer without showing it.
    void drawCurrentFrame();
    // The picture as the window gets it: the frame scaled to the window, the overlay on top; not
    // shown.
    void composeCurrentFrame();

    int frame() const { return transport.frame(); }
    bool paused() const { return transport.paused(); }
    bool looping() const { return transport.looping(); }
    Transport::Range loopRange() const { return transport.loopRange(); }
    SongSnap& snapping() { return transport.snapping(); }
    bool timelineShown() const override { return showTimeline; }
    bool helpShown() const { return showHelp; }
    bool typing() const { return input.typing(); }
    std::string title();
    // What the window shows over the picture now.
    const OverlayContent& overlayContent();
    const Soundtrack& soundtrack() const { return music; }
    const ShaderReloader& shaderReloader() const { return shaders; }
    const FramePlayer& framePlayer() const { return player; }
    const StudioOverlay& studioOverlay() const { return overlay; }
    const TimelineMarks& timelineMarks() const { return marks; }
    sf::Window& windowHandle() { return window.window; }

private:
    // What the input asks for besides the public calls.
    void seekAndListen(int frame) override;
    void showNotice(const std::string& text) override;
    void quit() override { quitRequested = true; }
    void redraw() override { redrawWanted = true; }
    void titleChanged() override;
    const TimelineStrip& strip() const override { return overlay.strip(); }

    void refreshMarks();
    void refreshMessages();
    void showFrame(int frame);
    void updateTitle(std::int64_t now, bool force);
    void stepRow(int direction);
    void followLoopExport();

    MasterClock::WallMicroseconds wallClock;
    DemoWindow window;
    DataFileLocations locations;
    StandInShaders standIns;
    std::unique_ptr<Show> show;
    Soundtrack music;
    MasterClock clock;
    Transport transport;
    FramePlayer player;
    ShaderReloader shaders;
    StudioReloads reloads;
    StudioInput input;
    LoopExport loopExport;
    FrameRateMeter frameRate;
    StudioOverlay overlay;
    TimelineMarks marks;
    int marksVersion = 0;
    bool showTimeline = false;
    bool showHelp = false;
    // Its messages are taken from the reloads when these have news and when the files are
    // checked, not every frame.
    OverlayContent shownContent;
    std::string notice;
    std::int64_t noticeUntil = 0;
    std::int64_t scrubSoundUntil = -1;
    int windowWidth = frameWidth;
    int windowHeight = frameHeight;
    bool quitRequested = false;
    bool redrawWanted = false;
    int shownFrame = -1;
    std::int64_t nextFileCheck = 0;
    std::int64_t nextTitleUpdate = 0;
    std::string shownTitle;
};
