#include "studio/Studio.h"

#include "app/ShowFiles.h"
#include "studio/FrameTimeline.h"
#include "studio/StudioKeys.h"
#include "studio/StudioTitle.h"
#include "synth/SoundDevice.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>
#include <utility>

namespace {

constexpr std::int64_t fileCheckInterval = 200000;  // microseconds
constexpr std::int64_t titleInterval = 250000;

std::vector<std::string> watchedFiles(const ShaderReloader& shaders, const Soundtrack& music)
{
    std::vector<std::string> files;
    for (const ShaderReloader::Pair& pair : shaders.pairs()) {
        files.push_back(pair.vertexPath);
        files.push_back(pair.fragmentPath);
    }
    files.push_back(music.songFile());
    files.push_back(music.patternFile());
    return files;
}

// The song files as the demo finds them.
Soundtrack makeSoundtrack()
{
    SongFiles files = findSongFiles();
    return Soundtrack(std::move(files.song), std::move(files.patterns), checkSoundOutput());
}

// Milliseconds since `start`, for the reload lines.
long millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

Studio::Studio(const StudioOptions& options)
    : window(0, sf::Style::Titlebar | sf::Style::Close),
      music(makeSoundtrack()),
      clock(music.hasStream() ? &music : nullptr, steadyMicroseconds),
      transport(clock, options.startFrame, true, options.looping),
      player(show),
      shaders(show),
      watcher(watchedFiles(shaders, music))
{
    // Some window systems place a new window off the screen's corner; the picture is the
    // screen's size on the demo's machines.
    window.window.setPosition({0, 0});
    showFrame(transport.frame());
    if (!options.paused)
        transport.play();
    updateTitle(steadyMicroseconds(), true);
}

void Studio::run()
{
    while (runOnce()) {
    }
}

bool Studio::runOnce()
{
    handleEvents();
    if (quitRequested || !window.window.isOpen())
        return false;
    const std::int64_t now = steadyMicroseconds();
    if (now >= nextFileCheck) {
        reloadChangedFiles();
        nextFileCheck = now + fileCheckInterval;
    }
    const int frame = transport.update();
    if (frame != shownFrame || redrawWanted) {
        showFrame(frame);
    } else {
        // Nothing new to show: wait a little for the clock (or, paused, for the user).
        std::this_thread::sleep_for(std::chrono::milliseconds(transport.paused() ? 10 : 1));
    }
    updateTitle(steadyMicroseconds(), false);
    return true;
}

void Studio::handleEvents()
{
    sf::Event event;
    while (window.window.pollEvent(event)) {
        switch (event.type) {
        case sf::Event::Closed:
            quitRequested = true;
            break;
        case sf::Event::KeyPressed:
            if (const std::optional<StudioCommand> command = commandForKey(event.key.code))
                execute(*command);
            break;
        case sf::Event::GainedFocus:
        case sf::Event::Resized:
            redrawWanted = true;  // the window's picture may have been damaged
            break;
        default:
            break;
        }
    }
}

void Studio::execute(StudioCommand command)
{
    switch (command) {
    case StudioCommand::Quit:
        quitRequested = true;
        break;
    case StudioCommand::ReloadAll:
        reloadAllFiles();
        break;
    default:
        transport.apply(command);
        updateTitle(steadyMicroseconds(), true);
        break;
    }
}

void Studio::seek(int frame)
{
    transport.seek(frame);
}

void Studio::reloadChangedFiles()
{
    window.window.setActive(true);
    bool songChanged = false;
    std::vector<int> pairsChanged;
    std::string songReason;
    for (const std::string& path : watcher.changedFiles()) {
        const int pair = shaders.pairOf(path);
        if (pair >= 0) {
            if (std::find(pairsChanged.begin(), pairsChanged.end(), pair) == pairsChanged.end()) {
                pairsChanged.push_back(pair);
                reloadShaderPair(pair, path + " changed");
            }
        } else if (!songChanged) {
            songChanged = true;
            songReason = path + " changed";
        }
    }
    if (songChanged)
        reloadSong(songReason);
}

void Studio::reloadAllFiles()
{
    window.window.setActive(true);
    watcher.changedFiles();  // what is reloaded now is not reloaded again on the next check
    for (int pair = 0; pair < static_cast<int>(shaders.pairs().size()); ++pair)
        reloadShaderPair(pair, "reload asked for");
    reloadSong("reload asked for");
}

void Studio::reloadShaderPair(int pair, const std::string& reason)
{
    const auto start = std::chrono::steady_clock::now();
    const ShaderReloader::Outcome outcome = shaders.reload(pair);
    std::string line = "Reload (" + reason + "): " + outcome.summary;
    if (outcome.replaced) {
        if (shaders.pairs()[static_cast<std::size_t>(pair)].makesLifeHistory) {
            player.forgetLifeHistory();
            line += "; the automaton's saved generations are dropped";
        }
        showFrame(transport.frame());
        line += "; frame " + std::to_string(transport.frame()) + " drawn again";
    }
    line += " [" + std::to_string(millisecondsSince(start)) + " ms]";
    (outcome.replaced ? std::cout : std::cerr) << line << std::endl;
    updateTitle(steadyMicroseconds(), true);
}

void Studio::reloadSong(const std::string& reason)
{
    const auto start = std::chrono::steady_clock::now();
    const bool replaced = music.reload();
    if (replaced) {
        if (transport.paused())
            music.moveTo(microsecondsAtFrame(transport.frame()));
        else
            transport.restartClock();
    }
    const std::string line = "Reload (" + reason + "): " +
        (replaced ? "the song was read and rendered again (" + std::to_string(music.rowCount()) +
                        " rows); the music goes on from frame " + std::to_string(transport.frame())
                  : std::string("no song could be made from ") + music.songFile() + " and " + music.patternFile() +
                        "; the last song plays on") +
        " [" + std::to_string(millisecondsSince(start)) + " ms]";
    (replaced ? std::cout : std::cerr) << line << std::endl;
    updateTitle(steadyMicroseconds(), true);
}

void Studio::drawCurrentFrame()
{
    window.window.setActive(true);
    player.draw(transport.frame());
    shownFrame = transport.frame();
}

void Studio::showFrame(int frame)
{
    player.draw(frame);
    window.window.display();
    frameRate.frameShown(steadyMicroseconds());
    shownFrame = frame;
    redrawWanted = false;
}

std::string Studio::title()
{
    const int frame = transport.frame();
    StudioStatus status;
    status.frame = frame;
    status.songRow = music.rowAtFrame(frame);
    status.songRows = music.rowCount();
    status.framesPerSecond = frameRate.perSecond(steadyMicroseconds());
    status.paused = transport.paused();
    status.looping = transport.looping();
    status.failingFiles = shaders.failingFiles();
    return studioTitle(status);
}

void Studio::updateTitle(std::int64_t now, bool force)
{
    if (!force && now < nextTitleUpdate)
        return;
    nextTitleUpdate = now + titleInterval;
    std::string text = title();
    if (text != shownTitle) {
        window.window.setTitle(text);
        shownTitle = std::move(text);
    }
}
