#include "studio/Studio.h"

#include "capture/FrameReader.h"
#include "gl/ScreenFramebuffer.h"
#include "show/DataFiles.h"
#include "studio/FrameTimeline.h"
#include "studio/StudioTitle.h"
#include "synth/SoundDevice.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <filesystem>
#include <regex>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t fileCheckInterval = 50000;  // microseconds
constexpr std::int64_t titleInterval = 250000;
constexpr std::int64_t noticeTime = 3000000;
constexpr int lifePair = static_cast<int>(ShowProgram::Life);

}  // namespace

Studio::Studio(const StudioOptions& options, MasterClock::WallMicroseconds wallClock)
    : wallClock(std::move(wallClock)),
      window(0, sf::Style::Titlebar | sf::Style::Close | sf::Style::Resize),
      locations(options.programFolder.empty() ? runningProgramFolder() : fs::path(options.programFolder)),
      show(standIns.buildShow(locations.shaderFiles())),
      music(locations.songFile(), locations.patternFile(), checkSoundOutput()),
      clock(music.hasStream() ? &music : nullptr, this->wallClock),
      transport(clock, options.startFrame, true, options.looping),
      player(*show),
      shaders(*show, locations.shaderFiles()),
      reloads({locations, shaders, music, transport, player}, this->wallClock,
              {[this] { showFrame(transport.frame()); }, [this] { refreshMarks(); },
               [this] {
                   refreshMessages();
                   redrawWanted = true;
                   updateTitle(this->wallClock(), true);
               },
               [this](const std::string& text) { showNotice(text); }}),
      input(*this, transport),
      loopExport(options.programFolder.empty() ? LoopExport::captureBesideProgram()
                                               : fs::path(options.programFolder) / "demo-capture")
{
    // Some window systems place a new window off the screen's corner; the picture is the
    // screen's size on the demo's machines.
    window.window.setPosition({0, 0});
    locations.tellWhereFilesAreRead();
    reloads.reportAtStart(standIns.replacedPairs());
    refreshMarks();
    refreshMessages();
    showFrame(transport.frame());
    if (!options.paused)
        transport.play();
    updateTitle(this->wallClock(), true);
}

void Studio::run()
{
    while (runOnce()) {
    }
    // Quitting is heard and seen at once: the music stops and the window goes before the show's
    // resources are given back.
    music.stop();
    window.window.setVisible(false);
}

bool Studio::runOnce()
{
    input.handleEvents(window.window);
    if (quitRequested || !window.window.isOpen())
        return false;
    const std::int64_t now = wallClock();
    if (now >= nextFileCheck) {
        checkFiles();
        followLoopExport();
        nextFileCheck = now + fileCheckInterval;
    }
    if (scrubSoundUntil >= 0 && now >= scrubSoundUntil) {
        scrubSoundUntil = -1;
        if (transport.paused())
            music.stop();
    }
    if (!notice.empty() && now >= noticeUntil) {
        notice.clear();
        redrawWanted = true;
    }
    const int frame = transport.update();
    if (transport.paused())
        frameRate.restart();  // the rate counts from the first frame played
    if (frame != shownFrame || redrawWanted) {
        showFrame(frame);
    } else if (!transport.paused() || !player.prepareAhead()) {
        // Nothing new to show: wait a little for the clock (or, paused, for the user). Paused, the
        // time goes first into the automaton's snapshots, so that later seeks find one near.
        std::this_thread::sleep_for(std::chrono::milliseconds(transport.paused() ? 10 : 1));
    }
    updateTitle(wallClock(), false);
    return true;
}

void Studio::execute(StudioCommand command)
{
    switch (command) {
    case StudioCommand::Quit:
        // Escape closes the help first.
        quitRequested = !showHelp;
        showHelp = false;
        redrawWanted = true;
        break;
    case StudioCommand::ToggleHelp:
        showHelp = !showHelp;
        redrawWanted = true;
        break;
    case StudioCommand::ReloadAll:
        reloadAllFiles();
        break;
    case StudioCommand::ToggleTimeline:
        showTimeline = !showTimeline;
        redrawWanted = true;
        break;
    case StudioCommand::ExportFrame:
        exportFrame();
        break;
    case StudioCommand::ExportLoop:
        exportLoop();
        break;
    case StudioCommand::CycleSnapping:
        transport.apply(command);
        showNotice("Loop marks and scrubs snap to: " + transport.snapping().modeName());
        break;
    case StudioCommand::GoTo:
        input.openPrompt();
        redrawWanted = true;
        break;
    case StudioCommand::PreviousRow:
        stepRow(-1);
        break;
    case StudioCommand::NextRow:
        stepRow(1);
        break;
    default: {
        const int before = transport.frame();
        transport.apply(command);
        if (transport.frame() != before)
            seekAndListen(transport.frame());
        redrawWanted = true;
        updateTitle(wallClock(), true);
        break;
    }
    }
}

void Studio::seek(int frame)
{
    transport.seek(frame);
    redrawWanted = true;
}

// While paused, a move is heard: a short piece of the music from the new frame.
void Studio::seekAndListen(int frame)
{
    transport.seek(frame);
    redrawWanted = true;
    if (!transport.paused() || !music.hasStream() || reloads.songFailing())
        return;
    music.playFrom(microsecondsAtFrame(transport.frame()));
    scrubSoundUntil = wallClock() + scrubSoundLength;
}

void Studio::stepRow(int direction)
{
    const int row = music.rowAtFrame(transport.frame());
    int target = music.firstFrameOfRow(row);
    if (direction > 0)
        target = music.firstFrameOfRow(row + 1);
    else if (target >= transport.frame())
        target = music.firstFrameOfRow(std::max(row - 1, 0));
    seekAndListen(clampToShow(target));
    updateTitle(wallClock(), true);
}

bool Studio::goTo(const std::string& text)
{
    static const std::regex frameNumber(R"(\s*(\d{1,6})\s*)");
    static const std::regex seconds(R"(\s*(\d+(?:\.\d*)?)\s*s\s*)");
    static const std::regex minutes(R"(\s*(\d+):(\d+(?:\.\d*)?)\s*)");
    std::smatch match;
    int frame = -1;
    if (std::regex_match(text, match, frameNumber))
        frame = std::stoi(match[1].str());
    else if (std::regex_match(text, match, seconds))
        frame = static_cast<int>(std::floor(std::stod(match[1].str()) * framesPerSecond + 1e-9));
    else if (std::regex_match(text, match, minutes))
        frame = static_cast<int>(
            std::floor((std::stod(match[1].str()) * 60.0 + std::stod(match[2].str())) * framesPerSecond + 1e-9));
    if (frame < 0)
        return false;
    seekAndListen(clampToShow(frame));
    updateTitle(wallClock(), true);
    return true;
}

void Studio::resized(unsigned width, unsigned height)
{
    window.window.setActive(true);
    windowWidth = static_cast<int>(std::max(width, 1u));
    windowHeight = static_cast<int>(std::max(height, 1u));
    window.presenter.reset();
    window.presenter.emplace(windowWidth, windowHeight);
    redrawWanted = true;
}

void Studio::checkFiles()
{
    window.window.setActive(true);
    reloads.check();
    refreshMessages();  // a failure held back after a new change is not shown meanwhile
}

void Studio::reloadChangedFiles()
{
    window.window.setActive(true);
    reloads.reloadChanged();
}

void Studio::reloadAllFiles()
{
    window.window.setActive(true);
    reloads.reloadAll();
}

void Studio::showNotice(const std::string& text)
{
    notice = text;
    noticeUntil = wallClock() + noticeTime;
    redrawWanted = true;
}

void Studio::titleChanged()
{
    updateTitle(wallClock(), true);
}

void Studio::refreshMarks()
{
    marks.rowFrames.clear();
    for (int row = 0; row <= music.rowCount(); ++row)
        marks.rowFrames.push_back(music.firstFrameOfRow(row));
    marks.hits = readSyncHits(shaders.pairs()[lifePair].vertexPath);
    transport.snapping().setSong(music.samplesPerRow(), music.samplesPerTick());
    ++marksVersion;
    redrawWanted = true;
}

std::string Studio::exportFrame(const std::string& folder)
{
    drawCurrentFrame();
    FrameReader reader(frameWidth, frameHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFramebuffer());
    const std::vector<std::uint8_t>& rgba = reader.readUpright();
    // A picture saved before is kept: the next one is frame-NNNN-2.png, and so on.
    std::string path;
    for (int copy = 1; path.empty() || fs::exists(path); ++copy) {
        char name[40];
        if (copy == 1)
            std::snprintf(name, sizeof name, "frame-%04d.png", transport.frame());
        else
            std::snprintf(name, sizeof name, "frame-%04d-%d.png", transport.frame(), copy);
        path = (fs::path(folder) / name).string();
    }
    // While a shader fails, the picture is the last good programs' one, not the files'.
    const bool shadersFail = !reloads.shaderErrorLines().empty();
    const std::string caveat = shadersFail ? " (shaders failing: drawn by the last good programs)" : "";
    sf::Image image;
    image.create(frameWidth, frameHeight, rgba.data());
    if (image.saveToFile(path)) {
        std::cout << "Saved frame " << transport.frame() << " as " << path << caveat << std::endl;
        showNotice("Saved " + path + caveat);
    } else {
        std::cerr << "Cannot write " << path << std::endl;
        showNotice("Cannot write " + path);
    }
    return path;
}

LoopExport::Started Studio::exportLoop(const std::string& folder)
{
    const Transport::Range range = transport.loopRange();
    static const std::vector<std::int16_t> noSong;
    const std::vector<std::int16_t>& song =
        music.synthesizer().renderedSongs.empty() ? noSong : music.synthesizer().renderedSongs.front();
    LoopExport::Started started = loopExport.start(range.first, range.last, song, folder);
    std::cout << started.message << std::endl;
    showNotice(started.message);
    return started;
}

// While the clip is made the window says so; then once what came of it.
void Studio::followLoopExport()
{
    if (const std::optional<std::string> outcome = loopExport.finished()) {
        std::cout << *outcome << std::endl;
        showNotice(*outcome);
    } else if (loopExport.busy() && wallClock() + noticeTime / 2 > noticeUntil) {
        showNotice("Making the loop's clip in the background ...");
    }
}

void Studio::drawCurrentFrame()
{
    window.window.setActive(true);
    player.draw(transport.frame());
    shownFrame = transport.frame();
}

void Studio::composeCurrentFrame()
{
    drawCurrentFrame();
    window.presenter->present();
    overlay.draw(overlayContent(), marks);
}

void Studio::showFrame(int frame)
{
    window.window.setActive(true);
    player.draw(frame);
    window.presenter->present();
    shownFrame = frame;
    overlay.draw(overlayContent(), marks);
    window.window.display();
    frameRate.frameShown(wallClock());
    redrawWanted = false;
}

const OverlayContent& Studio::overlayContent()
{
    OverlayContent& content = shownContent;
    content.windowWidth = windowWidth;
    content.windowHeight = windowHeight;
    content.timelineShown = showTimeline;
    content.helpShown = showHelp;
    ShowPlace& place = content.place;
    place.frame = transport.frame();
    const Synthesizer& song = music.synthesizer();
    place.song = songPositionAt(place.frame, song.tempos.empty() ? 0 : static_cast<std::int64_t>(song.samplesPerTick(0)),
                                music.rowCount());
    place.paused = transport.paused();
    place.framesPerSecond = place.paused ? -1 : frameRate.perSecond(wallClock());
    place.looping = transport.looping();
    place.loopRangeSet = transport.hasLoopRange();
    place.loopFirst = transport.loopRange().first;
    place.loopLast = transport.loopRange().last;
    content.snapping = transport.snapping().modeName();
    content.marksVersion = marksVersion;
    content.promptShown = input.typing();
    if (input.typing())
        content.prompt = *input.promptText();
    else
        content.prompt.clear();
    content.notice = notice;
    return content;
}

void Studio::refreshMessages()
{
    OverlayContent& content = shownContent;
    content.errors = reloads.shaderErrorLines();
    content.errorHeading = reloads.shaderErrorHeading();
    content.songLines = reloads.songLines();
    content.songHeading = reloads.songHeading();
    content.failingFiles = reloads.failingFiles();
    content.songWarnings = reloads.songFailing() ? 0 : static_cast<int>(music.problems().size());
}

std::string Studio::title()
{
    const int frame = transport.frame();
    StudioStatus status;
    status.frame = frame;
    status.songRow = music.rowAtFrame(frame);
    status.songRows = music.rowCount();
    status.framesPerSecond = frameRate.perSecond(wallClock());
    status.paused = transport.paused();
    status.looping = transport.looping();
    status.failingFiles = reloads.failingFiles();
    status.songWarnings = reloads.songFailing() ? 0 : static_cast<int>(music.problems().size());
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
