/*
 * Writes a range of frames as a WAV at once, then runs a separate program to make the matching
 * clip. start() picks a name free for both files, saves the sound and hands the clip to
 * startCapture(), which spawns the child with its output going to a log. The child's process id in
 * `capture` is the state the methods share: above zero it means busy, and it is reset once
 * finished() or waitUntilFinished() has collected the exit status. A caller therefore has to keep
 * asking finished(), or later calls of start() save sound without a clip.
 */
#include "studio/LoopExport.h"

#include "capture/ShowSoundtrack.h"
#include "capture/VideoEncoder.h"
#include "show/DataFiles.h"
#include "show/ShowNumbers.h"
#include "synth/WaveOutput.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// loop-AAAA-BBBB, or loop-AAAA-BBBB-N when a file of that name (either kind) is there already.
fs::path freshName(const std::string& folder, int first, int last)
{
    // Ends at the first number for which neither file exists; a failing lookup counts as not
    // there.
    for (int copy = 1;; ++copy) {
        char name[64];
        if (copy == 1)
            std::snprintf(name, sizeof name, "loop-%04d-%04d", first, last);
        else
            std::snprintf(name, sizeof name, "loop-%04d-%04d-%d", first, last, copy);
        // Named as the user knows them: bare in the working folder.
        const fs::path stem = folder == "." ? fs::path(name) : fs::path(folder) / name;
        std::error_code error;
        if (!fs::exists(stem.string() + ".wav", error) && !fs::exists(stem.string() + ".mp4", error))
            return stem;
    }
}

// The last line of the capture's messages: its reason when it fails.
std::string lastLineOf(const fs::path& path)
{
    std::ifstream file(path);
    std::string line;
    std::string last;
    while (std::getline(file, line)) {
        // Output may rewrite one line with carriage returns, so only what follows the last of them
        // before the final visible character counts: 10%, a carriage return and 20% give 20%.
        // Blank lines leave the earlier text standing.
        const std::size_t end = line.find_last_not_of(" \r\n");
        if (end != std::string::npos)
            last = line.substr(line.rfind('\r', end) == std::string::npos ? 0 : line.rfind('\r', end) + 1);
    }
    return last;
}

}  // namespace

LoopExport::LoopExport(fs::path captureProgram) : program(std::move(captureProgram)) {}

LoopExport::~LoopExport()
{
    // The capture is a program of its own: it finishes its clip after the studio has ended.
    if (busy())
        std::cout << "demo-capture goes on writing " << clip << " (process " << capture << ")" << std::endl;
}

fs::path LoopExport::captureBesideProgram()
{
    const fs::path folder = runningProgramFolder();
    return folder.empty() ? fs::path("demo-capture") : folder / "demo-capture";
}

LoopExport::Started LoopExport::start(int first, int last, const std::vector<std::int16_t>& song,
                                      const std::string& folder)
{
    const fs::path stem = freshName(folder, first, last);
    Started started;
    started.wavPath = stem.string() + ".wav";
    WaveOutput wave;
    if (openWaveOutput(wave, started.wavPath, samplesPerSecond)) {
        writeWaveOutput(wave, soundOfFrames(song, first, last));
        started.message = "Saved the music of frames " + std::to_string(first) + "-" + std::to_string(last) +
            " as " + started.wavPath;
    } else {
        started.message = "Cannot write " + started.wavPath;
        started.wavPath.clear();
    }
    // A running capture still needs `clip` for its outcome message, so this return comes before
    // the name is replaced.
    if (busy()) {
        started.message += "; no clip: " + clip + " is still being made";
        return started;
    }
    clip = stem.string() + ".mp4";
    const std::string problem = startCapture(first, last);
    if (problem.empty()) {
        started.clipPath = clip;
        started.message += "; making the clip " + clip + " in the background";
    } else {
        started.message += "; no clip: " + problem;
    }
    return started;
}

// Returns an empty string once the child is spawned, else the reason it is not.
std::string LoopExport::startCapture(int first, int last)
{
    try {
        VideoEncoder::requireEncoder();
    } catch (const VideoError& error) {
        return error.what();
    }
    std::error_code error;
    if (!fs::exists(program, error))
        return "demo-capture, which makes clips, is not at " + program.string();
    log = fs::temp_directory_path(error) / ("demo-studio-clip-" + std::to_string(::getpid()) + ".log");
    // In a window of its own beside the studio's, not over the whole screen.
    std::vector<std::string> arguments = {program.string(), "--out",  clip, "--from", std::to_string(first),
                                          "--to",           std::to_string(last), "--windowed"};
    // The pointers refer to the strings in `arguments`, which must stay unchanged until the spawn;
    // the null pointer ends the list.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Comes after the open above, so error messages land in the same log that lastLineOf() reads.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = posix_spawn(&capture, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number and may leave the process id unspecified, so it is reset
    // to keep busy() false.
    if (spawned != 0) {
        capture = -1;
        return "cannot start " + program.string();
    }
    return {};
}

std::optional<std::string> LoopExport::finished()
{
    if (!busy())
        return std::nullopt;
    int status = 0;
    // With WNOHANG the call returns 0 while the child runs, so this does not block.
    if (::waitpid(capture, &status, WNOHANG) != capture)
        return std::nullopt;
    return outcome(status);
}

std::optional<std::string> LoopExport::waitUntilFinished()
{
    if (!busy())
        return std::nullopt;
    int status = 0;
    if (::waitpid(capture, &status, 0) != capture)
        return std::nullopt;
    return outcome(status);
}

std::optional<std::string> LoopExport::outcome(int status)
{
    capture = -1;
    std::error_code error;
    std::string message;
    // Success needs both exit status 0 and the file on disk; otherwise the log is read for the
    // reason before it is removed below.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(clip, error))
        message = "Saved the clip " + clip;
    else
        message = "No clip " + clip + ": " + lastLineOf(log);
    fs::remove(log, error);
    return message;
}
