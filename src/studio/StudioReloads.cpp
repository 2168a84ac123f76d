/*
 * Turns changed files into rebuilt shader programs and a newly rendered song, and tells the studio
 * through hooks what to draw or show again. check() asks the watcher for changes and may hold a
 * fresh shader failure back in heldFailures; a later check() tries it once more and then reports
 * it. Reloads that were asked for report at once. The functions at the end turn neverBuilt,
 * songFails and songEverMade into messages, and reportAtStart() sets these three, so it belongs
 * before the first check().
 */
#include "studio/StudioReloads.h"

#include "show/ShowFiles.h"
#include "studio/FrameTimeline.h"
#include "synth/SongSurprises.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <utility>

namespace {

// Compared with pair numbers, so the shader pairs have to be numbered in the order of ShowProgram.
constexpr int lifePair = static_cast<int>(ShowProgram::Life);

// Milliseconds since `start`, for the reload lines.
long millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

StudioReloads::StudioReloads(Parts parts, MasterClock::WallMicroseconds wallClock, Hooks hooks)
    : parts(parts),
      wallClock(std::move(wallClock)),
      hooks(std::move(hooks)),
      watcher(parts.locations.watchedPaths(), settleTime)
{
}

// Builds each given pair again to get its diagnostics reported; one that succeeds now leaves
// neverBuilt. The loop runs over the argument because reloadShaderPair() erases from neverBuilt.
void StudioReloads::reportAtStart(const std::vector<int>& standInPairs)
{
    neverBuilt = standInPairs;
    for (int pair : standInPairs)
        reloadShaderPair(pair, "at start", false);
    songFails = parts.music.synthesizer().renderedSongs.empty();
    songEverMade = !songFails;
    if (songFails)
        std::cerr << "No song could be made from " << parts.music.songFile() << " and " << parts.music.patternFile()
                  << "; the studio runs silent until they can be read" << std::endl;
    warnAboutSongSurprises();
}

void StudioReloads::check()
{
    const std::int64_t now = wallClock();
    retryHeldFailures(now);
    reloadChanges(watcher.changes(now), true);
}

void StudioReloads::reloadChanged()
{
    // The error lists leave held pairs out, so dropping the holds makes those failures visible at
    // once.
    heldFailures.clear();
    reloadChanges(watcher.changesNow(wallClock()), false);
}

// Shader pairs are rebuilt as they come up, each once even if both its files changed, under the
// first file's reason. The song waits until the loop is done, so changes to both its files cost
// one rendering, under the last one's reason.
void StudioReloads::reloadChanges(const std::vector<FileWatcher::Change>& changes, bool mayHoldFailures)
{
    bool songChanged = false;
    bool moved = false;
    std::vector<int> pairsChanged;
    std::string songReason;
    for (const FileWatcher::Change& change : changes) {
        std::string path = change.path;
        std::string reason;
        if (change.removed) {
            path = fallBackFromRemoved(change.path);
            // Nothing reads the file, or no other copy exists and fallBackFromRemoved() has
            // already said so: there is nothing to reload.
            if (path.empty())
                continue;
            reason = change.path + " was removed: reading " + path;
            moved = true;
        } else {
            const bool switched = switchToWorkingFolderCopy(change.path);
            moved = moved || switched;
            reason = change.path + (switched ? " appeared" : " changed");
        }
        // Looked up only now, as the steps above may have changed which path a pair reads.
        const int pair = parts.shaders.pairOf(path);
        if (pair >= 0) {
            if (std::find(pairsChanged.begin(), pairsChanged.end(), pair) == pairsChanged.end()) {
                pairsChanged.push_back(pair);
                reloadShaderPair(pair, reason, mayHoldFailures);
            }
        } else if (path == parts.music.songFile() || path == parts.music.patternFile()) {
            songChanged = true;
            songReason = reason;
        }
    }
    // The watcher gets its paths at construction, so a file read from a new place needs a new
    // watcher.
    if (moved)
        watcher = FileWatcher(parts.locations.watchedPaths(), settleTime);
    if (songChanged)
        reloadSong(songReason);
}

// A file that appears in the working folder while the copy beside the program is read takes
// that copy's place.
bool StudioReloads::switchToWorkingFolderCopy(const std::string& path)
{
    std::string replaced;
    if (parts.locations.switchToWorkingFolderCopy(path, replaced) == nullptr)
        return false;
    // A negative result means that no shader pair reads the replaced path, so it was one of the
    // song's files.
    if (parts.shaders.useFile(replaced, path) < 0)
        parts.music.useFiles(parts.locations.songFile(), parts.locations.patternFile());
    return true;
}

// A file in use that is gone gives way to the next place that holds it (the working folder's
// copy to the one beside the program, ...), said once; with no other place, what was made from
// it stays until it is back. Returns the path read from now on, or empty.
std::string StudioReloads::fallBackFromRemoved(const std::string& path)
{
    const bool shader = parts.shaders.pairOf(path) >= 0;
    const bool read = shader || path == parts.music.songFile() || path == parts.music.patternFile();
    // The removal of a file that is not being read changes nothing.
    if (!read)
        return {};
    std::string replaced;
    if (const DataFileLocations::DataFile* file = parts.locations.fallBackFromRemoved(path, replaced)) {
        if (parts.shaders.useFile(replaced, file->inUse) < 0)
            parts.music.useFiles(parts.locations.songFile(), parts.locations.patternFile());
        hooks.notice(path + " was removed: reading " + file->inUse + " instead");
        return file->inUse;
    }
    const std::string line =
        path + " was removed; " + (shader ? "the program built from it stays" : "the song plays on") + " until it is back";
    std::cerr << line << std::endl;
    hooks.notice(line);
    return {};
}

// Gives each held failure whose time has come one more build, this time without holding it back
// again.
void StudioReloads::retryHeldFailures(std::int64_t now)
{
    for (auto held = heldFailures.begin(); held != heldFailures.end();) {
        if (now < held->second) {
            ++held;
            continue;
        }
        const int pair = held->first;
        // Erased before the rebuild, which erases the same pair by key: that then finds nothing
        // and leaves this iterator valid.
        held = heldFailures.erase(held);
        reloadShaderPair(pair, "still failing " + std::to_string(failureGrace / 1000) + " ms after the last change",
                         false);
    }
}

void StudioReloads::reloadAll()
{
    watcher.changesNow(wallClock());  // what is reloaded now is not reloaded again on the next check
    heldFailures.clear();
    for (int pair = 0; pair < static_cast<int>(parts.shaders.pairs().size()); ++pair)
        reloadShaderPair(pair, "reload asked for", false);
    reloadSong("reload asked for");
}

// Rebuilds one pair and reports the outcome. With mayHoldFailure a failure soon after a change is
// kept quiet, because two files saved one after the other can fail to fit together in between.
void StudioReloads::reloadShaderPair(int pair, const std::string& reason, bool mayHoldFailure)
{
    const auto start = std::chrono::steady_clock::now();
    const ShaderReloader::Outcome outcome = parts.shaders.reload(pair);
    const ShaderReloader::Pair& files = parts.shaders.pairs()[static_cast<std::size_t>(pair)];
    if (!outcome.replaced && mayHoldFailure) {
        // The later change of the two files counts, so saving the second one extends the wait.
        const std::int64_t changed = std::max(watcher.lastChange(files.vertexPath), watcher.lastChange(files.fragmentPath));
        if (wallClock() - changed < failureGrace) {
            // Due a fixed time after the change, however long the failed build took. Returning
            // here prints nothing and calls no hook.
            heldFailures[pair] = changed + failureGrace;
            return;
        }
    }
    // The outcome is final now, so an older hold on this pair must not hide it or cause another
    // retry.
    heldFailures.erase(pair);
    std::string line = "Reload (" + reason + "): " + outcome.summary;
    if (outcome.replaced) {
        // Once built, the pair has a good picture to fall back on, which changes the heading of a
        // later failure.
        neverBuilt.erase(std::remove(neverBuilt.begin(), neverBuilt.end(), pair), neverBuilt.end());
        if (files.makesLifeHistory) {
            // Dropped before the frame is drawn again, so that it is not drawn from generations
            // the old program made.
            parts.player.forgetLifeHistory();
            line += "; the automaton's saved generations are dropped";
        }
        if (pair == lifePair)
            hooks.marksChanged();
        hooks.drawAgain();
        line += "; frame " + std::to_string(parts.transport.frame()) + " drawn again";
    }
    line += " [" + std::to_string(millisecondsSince(start)) + " ms]";
    if (!outcome.replaced)
        for (const std::string& diagnostic : outcome.diagnostics)
            std::cerr << diagnostic << "\n";
    (outcome.replaced ? std::cout : std::cerr) << line << std::endl;
    // Called after a failure too, as the error lines have changed then as well.
    hooks.changed();
}

// Reads and renders the song again. songFails follows the latest attempt, while songEverMade stays
// true after one success; together they decide whether the messages speak of the last song or of
// silence.
void StudioReloads::reloadSong(const std::string& reason)
{
    const auto start = std::chrono::steady_clock::now();
    Soundtrack& music = parts.music;
    const bool replaced = music.reload();
    songFails = !replaced;
    songEverMade = songEverMade || replaced;
    if (replaced) {
        // A playing stream has gone on with the new song by itself. One that does not play (the
        // old song ended, or there was none) starts where the show stands: the show's position
        // never depends on the song.
        const int frame = parts.transport.update();
        // While paused the music is only moved to the shown frame. A playing stream is left alone,
        // so it does not jump.
        if (parts.transport.paused())
            music.moveTo(microsecondsAtFrame(frame));
        else if (!music.playing())
            parts.transport.resumeAt(microsecondsAtFrame(frame));
        hooks.marksChanged();
    }
    const std::string line = "Reload (" + reason + "): " +
        (replaced ? "the song was read and rendered again (" + std::to_string(music.rowCount()) +
                        " rows); the music goes on from frame " + std::to_string(parts.transport.frame())
                  : std::string("no song could be made from ") + music.songFile() + " and " + music.patternFile() +
                        (songEverMade ? "; the last song plays on" : "; the studio stays silent until one can")) +
        " [" + std::to_string(millisecondsSince(start)) + " ms]";
    (replaced ? std::cout : std::cerr) << line << std::endl;
    if (replaced)
        warnAboutSongSurprises();
    hooks.changed();
}

// The demo reads these lines so too; the studio only tells where a file relies on it.
void StudioReloads::warnAboutSongSurprises()
{
    for (const std::string& warning : songSurprises(parts.music.songFile(), parts.music.patternFile()))
        std::cerr << warning << "\n";
    std::cerr << std::flush;
}

// Lists the files behind the failures to be shown. Files of held pairs are taken out, as their
// failure may be gone after the retry.
std::vector<std::string> StudioReloads::failingFiles() const
{
    std::vector<std::string> files = parts.shaders.failingFiles();
    for (const auto& [pair, retry] : heldFailures) {
        const ShaderReloader::Pair& held = parts.shaders.pairs()[static_cast<std::size_t>(pair)];
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&](const std::string& file) {
                                       return file == held.vertexPath || file == held.fragmentPath;
                                   }),
                    files.end());
    }
    if (songFails) {
        std::vector<std::string> missing;
        for (const std::string& file : {parts.music.songFile(), parts.music.patternFile()})
            if (!std::filesystem::is_regular_file(file))
                missing.push_back(file);
        // Both files are there, so either may be at fault and both are named. With only the
        // pattern file missing, the list would hold just that one.
        if (missing.empty())
            missing = {parts.music.songFile(), parts.music.patternFile()};
        files.insert(files.end(), missing.begin(), missing.end());
    }
    return files;
}

// Joins the diagnostics of the pairs in order, without those still held.
std::vector<std::string> StudioReloads::shaderErrorLines() const
{
    std::vector<std::string> errors;
    for (int pair = 0; pair < static_cast<int>(parts.shaders.pairs().size()); ++pair)
        if (heldFailures.count(pair) == 0) {
            const std::vector<std::string>& lines = parts.shaders.failureDiagnostics(pair);
            errors.insert(errors.end(), lines.begin(), lines.end());
        }
    return errors;
}

// One heading serves all the error lines, so a single shown failure of a pair that was never built
// decides the wording. The last text is returned even when nothing fails.
std::string StudioReloads::shaderErrorHeading() const
{
    for (int pair : neverBuilt)
        if (heldFailures.count(pair) == 0 && !parts.shaders.failureDiagnostics(pair).empty())
            return "Does not build - drawn dark red until it does:";
    return "Does not build - the last good picture stays:";
}

// With a song made, these are the problems the soundtrack itself reports. Without one, each file
// that is not a regular file gets a line: a folder of that name "cannot be read", an absent file
// "is missing". If both files are in place, one line names the two together.
std::vector<std::string> StudioReloads::songLines() const
{
    if (!songFails)
        return parts.music.problems();
    std::vector<std::string> lines;
    for (const std::string& file : {parts.music.songFile(), parts.music.patternFile()})
        if (!std::filesystem::is_regular_file(file))
            lines.push_back(file + (std::filesystem::exists(file) ? " cannot be read" : " is missing"));
    if (lines.empty())
        lines.push_back("no song could be made from " + parts.music.songFile() + " and " + parts.music.patternFile());
    return lines;
}

// Goes with songLines(). The warnings heading is returned even when there are no warnings, so it
// does not tell whether there is anything to show.
std::string StudioReloads::songHeading() const
{
    if (songFails)
        return songEverMade ? "No song can be made - the last song plays on:"
                            : "No song can be made - the studio is silent until one can:";
    return "Song warnings - it plays as written:";
}
