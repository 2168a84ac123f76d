#pragma once

#include "studio/DataFileLocations.h"
#include "studio/FileWatcher.h"
#include "studio/FramePlayer.h"
#include "studio/MasterClock.h"
#include "studio/ShaderReloader.h"
#include "studio/Soundtrack.h"
#include "studio/Transport.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The studio's files while it runs: watches them, rebuilds the shader pairs and the song when
// they change and have settled, and keeps what fails for the window and the title.
class StudioReloads {
public:
    // Changes must have settled this long before they are read: an editor that truncates and
    // then writes is read once, when it is done.
    static constexpr std::int64_t settleTime = 100000;  // microseconds
    // A shader that does not build within this time of its last change is reported only if it
    // stays so: a save in several steps shows no passing failure.
    static constexpr std::int64_t failureGrace = 1000000;

    // What the rest of the studio does about a reload.
    struct Hooks {
        std::function<void()> drawAgain;     // draws and shows the current frame now
        std::function<void()> marksChanged;  // the song's rows or the sync table may have moved
        std::function<void()> changed;       // the window and the title have news
        std::function<void(const std::string&)> notice;  // a passing message for the window
    };

    struct Parts {
        DataFileLocations& locations;
        ShaderReloader& shaders;
        Soundtrack& music;
        Transport& transport;
        FramePlayer& player;
    };

    StudioReloads(Parts parts, MasterClock::WallMicroseconds wallClock, Hooks hooks);

    // Reports the pairs that start with stand-ins and a song that cannot be made, as at start.
    void reportAtStart(const std::vector<int>& standInPairs);

    // Rebuilds what changed and has settled; a shader that fails soon after a change is reported
    // only if it stays broken.
    void check();
    // Rebuilds whatever changed, settled or not, and reports every failure at once.
    void reloadChanged();
    void reloadAll();

    bool songFailing() const { return songFails; }
    // The files that fail, as the title names them (a failure still held back is not named).
    std::vector<std::string> failingFiles() const;
    // The FILE:LINE lines of the shaders that fail, for the window, under this heading.
    std::vector<std::string> shaderErrorLines() const;
    std::string shaderErrorHeading() const;
    // What is wrong with the song, for the window, under this heading: why none can be made, or
    // the reader's warnings about the one that plays. Empty when nothing is.
    std::vector<std::string> songLines() const;
    std::string songHeading() const;

private:
    void reloadChanges(const std::vector<FileWatcher::Change>& changes, bool mayHoldFailures);
    void reloadShaderPair(int pair, const std::string& reason, bool mayHoldFailure);
    void reloadSong(const std::string& reason);
    void retryHeldFailures(std::int64_t now);
    bool switchToWorkingFolderCopy(const std::string& path);
    std::string fallBackFromRemoved(const std::string& path);
    void warnAboutSongSurprises();

    Parts parts;
    MasterClock::WallMicroseconds wallClock;
    Hooks hooks;
    FileWatcher watcher;
    std::map<int, std::int64_t> heldFailures;  // shader pair -> when to try it again
    bool songFails = false;
    bool songEverMade = false;
    std::vector<int> neverBuilt;  // pairs drawn by stand-ins since the start
};
