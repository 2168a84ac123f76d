#include "studio/Studio.h"

#include "show/DataFiles.h"
#include "show/ShowFiles.h"
#include "capture/FrameReader.h"
#include "gl/ScreenFramebuffer.h"
#include "studio/FrameTimeline.h"
#include "studio/StudioKeys.h"
#include "studio/StudioTitle.h"
#include "synth/SongSurprises.h"
#include "synth/SoundDevice.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <regex>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t fileCheckInterval = 50000;  // microseconds
constexpr std::int64_t titleInterval = 250000;
constexpr std::int64_t noticeTime = 3000000;

// The show's files: each shader pair's vertex and fragment file in the show's order, then the
// song and the pattern file.
std::vector<const char*> showFiles()
{
    std::vector<const char*> files;
    for (const ShaderFiles& pair : showShaderFiles) {
        files.push_back(pair.vertexFile);
        files.push_back(pair.fragmentFile);
    }
    files.push_back(showSongFile);
    files.push_back(showPatternFile);
    return files;
}
constexpr std::size_t songFile = 2 * showShaderFiles.size();
constexpr std::size_t patternFile = songFile + 1;
constexpr int lifePair = static_cast<int>(ShowProgram::Life);

// A file in neither place is looked for in the working folder: the studio reports it there and
// reads it once it appears.
template <class DataFile>
std::vector<DataFile> findDataFiles()
{
    std::vector<DataFile> files;
    for (const char* relative : showFiles()) {
        std::string inUse = relative;
        try {
            inUse = dataFilePath(relative);
        } catch (const DataFileMissing&) {
        }
        files.push_back({relative, inUse, relative});
    }
    return files;
}

template <class DataFile>
ShowShaderFiles shaderFilesOf(const std::vector<DataFile>& files)
{
    ShowShaderFiles paths;
    for (std::size_t pair = 0; pair < showShaderFiles.size(); ++pair) {
        paths.vertex[pair] = files[2 * pair].inUse;
        paths.fragment[pair] = files[2 * pair + 1].inUse;
    }
    return paths;
}

// Milliseconds since `start`, for the reload lines.
long millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

std::string workingFolder()
{
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    return error ? std::string(".") : folder.string();
}

}  // namespace

Studio::Studio(const StudioOptions& options, MasterClock::WallMicroseconds wallClock)
    : wallClock(std::move(wallClock)),
      window(0, sf::Style::Titlebar | sf::Style::Close | sf::Style::Resize),
      dataFiles(findDataFiles<DataFile>()),
      show(standIns.buildShow(shaderFilesOf(dataFiles))),
      music(dataFiles[songFile].inUse, dataFiles[patternFile].inUse, checkSoundOutput()),
      clock(music.hasStream() ? &music : nullptr, this->wallClock),
      transport(clock, options.startFrame, true, options.looping),
      player(*show),
      shaders(*show, shaderFilesOf(dataFiles)),
      watcher(watchedPaths(), settleTime)
{
    // Some window systems place a new window off the screen's corner; the picture is the
    // screen's size on the demo's machines.
    window.window.setPosition({0, 0});
    tellWhereFilesAreRead();
    for (int pair : standIns.replacedPairs())
        reloadShaderPair(pair, "at start", false);
    songFailing = music.synthesizer().renderedSongs.empty();
    if (songFailing)
        std::cerr << "No song could be made from " << music.songFile() << " and " << music.patternFile()
                  << "; the studio runs silent until they can be read" << std::endl;
    warnAboutSongSurprises();
    refreshMarks();
    showFrame(transport.frame());
    if (!options.paused)
        transport.play();
    updateTitle(this->wallClock(), true);
}

std::vector<std::string> Studio::watchedPaths() const
{
    std::vector<std::string> paths;
    for (const DataFile& file : dataFiles) {
        paths.push_back(file.inUse);
        if (file.inWorkingFolder != file.inUse)
            paths.push_back(file.inWorkingFolder);
    }
    return paths;
}

void Studio::tellWhereFilesAreRead()
{
    const std::string folder = workingFolder();
    std::cout << "demo-studio reads and watches the show's files (src/*.glsl, res/korvane.sng, res/korvane.pat) in "
              << folder << std::endl;
    std::error_code error;
    const fs::path program = runningProgramFolder();
    if (!program.empty() && fs::equivalent(program, folder, error))
        std::cout << "  This is the program's own folder: its files are copies made by the build. To edit the "
                     "sources themselves, start demo-studio in the folder that holds them (src/ and res/)."
                  << std::endl;
    for (const DataFile& file : dataFiles) {
        if (file.inUse == file.inWorkingFolder && fs::exists(file.inUse, error))
            continue;
        if (file.inUse != file.inWorkingFolder)
            std::cout << "  " << file.relative << " is not in this folder: reading " << file.inUse
                      << " (beside the program) until " << file.relative << " appears here" << std::endl;
        else
            std::cerr << "  " << file.relative << " is missing here and beside the program; it is read as soon as "
                      << "it appears here" << std::endl;
    }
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
    const std::int64_t now = wallClock();
    if (now >= nextFileCheck) {
        checkFiles();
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

void Studio::handleEvents()
{
    sf::Event event;
    while (window.window.pollEvent(event)) {
        switch (event.type) {
        case sf::Event::Closed:
            quitRequested = true;
            break;
        case sf::Event::KeyPressed:
            if (typing()) {
                if (event.key.code == sf::Keyboard::Escape)
                    typed(U'\x1b');
                else if (event.key.code == sf::Keyboard::Enter)
                    typed(U'\r');
                else if (event.key.code == sf::Keyboard::Backspace)
                    typed(U'\b');
            } else if (const std::optional<StudioCommand> command = commandForKey(event.key.code)) {
                execute(*command);
                openingKeyText = *command == StudioCommand::GoTo;
            }
            break;
        case sf::Event::TextEntered:
            // The G that opened the prompt arrives as text too.
            if (typing() && openingKeyText && (event.text.unicode == U'g' || event.text.unicode == U'G')) {
                openingKeyText = false;
                break;
            }
            openingKeyText = false;
            if (typing() && event.text.unicode >= 0x20 && event.text.unicode < 0x7f)
                typed(event.text.unicode);
            break;
        case sf::Event::MouseButtonPressed:
            if (event.mouseButton.button == sf::Mouse::Left || event.mouseButton.button == sf::Mouse::Right)
                mousePressed(event.mouseButton.x, event.mouseButton.y, event.mouseButton.button == sf::Mouse::Right);
            break;
        case sf::Event::MouseMoved:
            mouseMoved(event.mouseMove.x, event.mouseMove.y);
            break;
        case sf::Event::MouseButtonReleased:
            mouseReleased(event.mouseButton.x, event.mouseButton.y, event.mouseButton.button == sf::Mouse::Right);
            break;
        case sf::Event::MouseWheelScrolled:
            wheel(static_cast<int>(std::lround(event.mouseWheelScroll.delta)));
            break;
        case sf::Event::Resized:
            resized(event.size.width, event.size.height);
            break;
        case sf::Event::GainedFocus:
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
    case StudioCommand::ToggleTimeline:
        showTimeline = !showTimeline;
        redrawWanted = true;
        break;
    case StudioCommand::ExportFrame:
        exportFrame();
        break;
    case StudioCommand::GoTo:
        prompt = std::string();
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
    if (!transport.paused() || !music.hasStream() || songFailing)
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

void Studio::typed(char32_t character)
{
    if (!prompt)
        return;
    redrawWanted = true;
    if (character == U'\x1b') {
        prompt.reset();
    } else if (character == U'\r' || character == U'\n') {
        const std::string text = *prompt;
        prompt.reset();
        if (!goTo(text)) {
            notice = "Not a frame or a time: \"" + text + "\"";
            noticeUntil = wallClock() + noticeTime;
        }
    } else if (character == U'\b') {
        if (!prompt->empty())
            prompt->pop_back();
    } else if (character >= 0x20 && character < 0x7f && prompt->size() < 16) {
        prompt->push_back(static_cast<char>(character));
    }
}

void Studio::mousePressed(int x, int y, bool rightButton)
{
    const TimelineStrip& strip = overlay.strip();
    if (!showTimeline || !strip.contains(x, y))
        return;
    const int frame = strip.frameAt(x);
    if (rightButton) {
        drag = Drag::LoopRange;
        loopAnchor = frame;
        transport.setLoopRange(frame, frame);
        redrawWanted = true;
        return;
    }
    drag = Drag::Scrub;
    playAfterScrub = !transport.paused();
    transport.pause();
    seekAndListen(frame);
}

void Studio::mouseMoved(int x, int /*y*/)
{
    const int frame = overlay.strip().frameAt(x);
    if (drag == Drag::Scrub && frame != transport.frame()) {
        seekAndListen(frame);
    } else if (drag == Drag::LoopRange) {
        transport.setLoopRange(loopAnchor, frame);
        redrawWanted = true;
    }
}

void Studio::mouseReleased(int x, int y, bool rightButton)
{
    if (drag == Drag::None)
        return;
    mouseMoved(x, y);
    const bool scrubbing = drag == Drag::Scrub;
    drag = Drag::None;
    if (scrubbing && !rightButton && playAfterScrub)
        transport.play();
    updateTitle(wallClock(), true);
}

void Studio::wheel(int steps)
{
    if (steps == 0)
        return;
    transport.pause();
    seekAndListen(transport.frame() + steps);
    updateTitle(wallClock(), true);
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
    const std::int64_t now = wallClock();
    retryHeldFailures(now);
    reloadChanges(watcher.changes(now), true);
}

void Studio::reloadChangedFiles()
{
    window.window.setActive(true);
    heldFailures.clear();
    reloadChanges(watcher.changesNow(wallClock()), false);
}

void Studio::reloadChanges(const std::vector<FileWatcher::Change>& changes, bool mayHoldFailures)
{
    bool songChanged = false;
    bool moved = false;
    std::vector<int> pairsChanged;
    std::string songReason;
    for (const FileWatcher::Change& change : changes) {
        if (change.removed) {
            reportFileRemoved(change.path);
            continue;
        }
        const bool switched = switchToWorkingFolderCopy(change.path);
        moved = moved || switched;
        const std::string reason = change.path + (switched ? " appeared" : " changed");
        const int pair = shaders.pairOf(change.path);
        if (pair >= 0) {
            if (std::find(pairsChanged.begin(), pairsChanged.end(), pair) == pairsChanged.end()) {
                pairsChanged.push_back(pair);
                reloadShaderPair(pair, reason, mayHoldFailures);
            }
        } else if (change.path == music.songFile() || change.path == music.patternFile()) {
            songChanged = true;
            songReason = reason;
        }
    }
    if (moved)
        watcher = FileWatcher(watchedPaths(), settleTime);
    if (songChanged)
        reloadSong(songReason);
}

// A file that appears in the working folder while the copy beside the program is read takes
// that copy's place.
bool Studio::switchToWorkingFolderCopy(const std::string& path)
{
    for (DataFile& file : dataFiles) {
        if (file.inWorkingFolder != path || file.inUse == path)
            continue;
        std::cout << file.relative << " appeared in the working folder: reading it instead of " << file.inUse
                  << std::endl;
        if (shaders.useFile(file.inUse, path) < 0)
            music.useFiles(dataFiles[songFile].inUse == file.inUse ? path : dataFiles[songFile].inUse,
                           dataFiles[patternFile].inUse == file.inUse ? path : dataFiles[patternFile].inUse);
        file.inUse = path;
        return true;
    }
    return false;
}

void Studio::reportFileRemoved(const std::string& path)
{
    const bool shader = shaders.pairOf(path) >= 0;
    const bool read = shader || path == music.songFile() || path == music.patternFile();
    if (!read)
        return;
    std::cerr << path << " was removed; " << (shader ? "the program built from it stays" : "the song plays on")
              << " until it is back" << std::endl;
}

void Studio::retryHeldFailures(std::int64_t now)
{
    for (auto held = heldFailures.begin(); held != heldFailures.end();) {
        if (now < held->second) {
            ++held;
            continue;
        }
        const int pair = held->first;
        held = heldFailures.erase(held);
        reloadShaderPair(pair, "still failing " + std::to_string(failureGrace / 1000) + " ms after the last change",
                         false);
    }
}

void Studio::reloadAllFiles()
{
    window.window.setActive(true);
    watcher.changesNow(wallClock());  // what is reloaded now is not reloaded again on the next check
    heldFailures.clear();
    for (int pair = 0; pair < static_cast<int>(shaders.pairs().size()); ++pair)
        reloadShaderPair(pair, "reload asked for", false);
    reloadSong("reload asked for");
}

void Studio::reloadShaderPair(int pair, const std::string& reason, bool mayHoldFailure)
{
    const auto start = std::chrono::steady_clock::now();
    const ShaderReloader::Outcome outcome = shaders.reload(pair);
    const ShaderReloader::Pair& files = shaders.pairs()[static_cast<std::size_t>(pair)];
    if (!outcome.replaced && mayHoldFailure) {
        const std::int64_t changed = std::max(watcher.lastChange(files.vertexPath), watcher.lastChange(files.fragmentPath));
        if (wallClock() - changed < failureGrace) {
            heldFailures[pair] = changed + failureGrace;
            return;
        }
    }
    heldFailures.erase(pair);
    std::string line = "Reload (" + reason + "): " + outcome.summary;
    if (outcome.replaced) {
        if (files.makesLifeHistory) {
            player.forgetLifeHistory();
            line += "; the automaton's saved generations are dropped";
        }
        if (pair == lifePair)
            refreshMarks();
        showFrame(transport.frame());
        line += "; frame " + std::to_string(transport.frame()) + " drawn again";
    }
    line += " [" + std::to_string(millisecondsSince(start)) + " ms]";
    if (!outcome.replaced)
        for (const std::string& diagnostic : outcome.diagnostics)
            std::cerr << diagnostic << "\n";
    (outcome.replaced ? std::cout : std::cerr) << line << std::endl;
    redrawWanted = true;
    updateTitle(wallClock(), true);
}

void Studio::reloadSong(const std::string& reason)
{
    const auto start = std::chrono::steady_clock::now();
    const bool replaced = music.reload();
    songFailing = !replaced;
    if (replaced) {
        if (transport.paused())
            music.moveTo(microsecondsAtFrame(transport.frame()));
        else
            transport.resumeAt(music.resumePosition());
        refreshMarks();
    }
    const std::string line = "Reload (" + reason + "): " +
        (replaced ? "the song was read and rendered again (" + std::to_string(music.rowCount()) +
                        " rows); the music goes on from frame " + std::to_string(transport.frame())
                  : std::string("no song could be made from ") + music.songFile() + " and " + music.patternFile() +
                        "; the last song plays on") +
        " [" + std::to_string(millisecondsSince(start)) + " ms]";
    (replaced ? std::cout : std::cerr) << line << std::endl;
    if (replaced)
        warnAboutSongSurprises();
    redrawWanted = true;
    updateTitle(wallClock(), true);
}

// The demo reads these lines so too; the studio only tells where a file relies on it.
void Studio::warnAboutSongSurprises()
{
    for (const std::string& warning : songSurprises(music.songFile(), music.patternFile()))
        std::cerr << warning << "\n";
    std::cerr << std::flush;
}

void Studio::refreshMarks()
{
    marks.rowFrames.clear();
    for (int row = 0; row <= music.rowCount(); ++row)
        marks.rowFrames.push_back(music.firstFrameOfRow(row));
    marks.hits = readSyncHits(shaders.pairs()[lifePair].vertexPath);
    ++marksVersion;
    redrawWanted = true;
}

std::string Studio::exportFrame(const std::string& folder)
{
    drawCurrentFrame();
    FrameReader reader(frameWidth, frameHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFramebuffer());
    const std::vector<std::uint8_t>& rgba = reader.readUpright();
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", transport.frame());
    const std::string path = (fs::path(folder) / name).string();
    sf::Image image;
    image.create(frameWidth, frameHeight, rgba.data());
    if (image.saveToFile(path)) {
        std::cout << "Saved frame " << transport.frame() << " as " << path << std::endl;
        notice = "Saved " + path;
    } else {
        std::cerr << "Cannot write " << path << std::endl;
        notice = "Cannot write " + path;
    }
    noticeUntil = wallClock() + noticeTime;
    redrawWanted = true;
    return path;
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

std::vector<std::string> Studio::shownFailingFiles() const
{
    std::vector<std::string> files = shaders.failingFiles();
    for (const auto& [pair, retry] : heldFailures) {
        const ShaderReloader::Pair& held = shaders.pairs()[static_cast<std::size_t>(pair)];
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&](const std::string& file) {
                                       return file == held.vertexPath || file == held.fragmentPath;
                                   }),
                    files.end());
    }
    if (songFailing) {
        files.push_back(music.songFile());
        files.push_back(music.patternFile());
    }
    return files;
}

OverlayContent Studio::overlayContent()
{
    OverlayContent content;
    content.windowWidth = windowWidth;
    content.windowHeight = windowHeight;
    content.timelineShown = showTimeline;
    content.frame = transport.frame();
    const int row = music.rowAtFrame(content.frame);
    content.row = row < music.rowCount() ? row : -1;
    content.looping = transport.looping();
    content.loopFirst = transport.loopRange().first;
    content.loopLast = transport.loopRange().last;
    content.marksVersion = marksVersion;
    for (int pair = 0; pair < static_cast<int>(shaders.pairs().size()); ++pair)
        if (heldFailures.count(pair) == 0) {
            const std::vector<std::string>& lines = shaders.failureDiagnostics(pair);
            content.errors.insert(content.errors.end(), lines.begin(), lines.end());
        }
    if (songFailing)
        content.errors.push_back(music.songFile() + ": no song could be made from it and " + music.patternFile() +
                                 "; the last song plays on");
    content.promptShown = prompt.has_value();
    content.prompt = prompt.value_or("");
    content.notice = notice;
    return content;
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
    status.failingFiles = shownFailingFiles();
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
