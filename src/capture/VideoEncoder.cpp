#include "capture/VideoEncoder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A new empty file named like `pattern` (which ends in XXXXXX) in `directory`, or an empty path
// with errno set.
fs::path makeUniqueFile(const fs::path& directory, const std::string& pattern)
{
    std::string name = (directory / pattern).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return name;
}

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

std::vector<std::string> encoderArguments(const fs::path& ffmpeg, const VideoEncoder::Settings& settings,
                                          const fs::path& partialOutput)
{
    const std::string size = std::to_string(settings.width) + "x" + std::to_string(settings.height);
    return {
        ffmpeg.string(), "-hide_banner", "-nostdin", "-loglevel", "error", "-y",
        // Raw frames on standard input as OpenGL reads them fastest (BGRA, bottom row first), each
        // shown for exactly one frame period.
        "-f", "rawvideo", "-pix_fmt", "bgra", "-s", size, "-framerate", std::to_string(settings.framesPerSecond),
        "-i", "pipe:0", "-i", settings.soundtrack.string(), "-map", "0:v:0", "-map", "1:a:0",
        // vflip puts the top row first without copying (it walks the rows backwards). HD players
        // assume BT.709 colours: convert with that matrix and say so in the file.
        "-vf", "vflip,scale=out_color_matrix=bt709:out_range=tv,format=yuv420p",
        // x264's fastest analysis, with B-frames, 8x8 transforms, intra 8x8/4x4 partitions and
        // the deblocking filter added back: on the show's frames this takes under two fifths of
        // the CPU time of "-preset veryfast -crf 18", for a PSNR 0.1 to 1.3 dB higher and a file
        // about a quarter larger. Entropy coding stays CAVLC: at these bit rates CABAC made the
        // file about a tenth smaller for 15 to 60 % more encoding time.
        "-c:v", "libx264", "-preset", "ultrafast", "-x264-params", "bframes=3:8x8dct=1:partitions=i8x8,i4x4:deblock=1",
        "-crf", "21",
        "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range", "tv",
        "-c:a", "aac", "-b:a", "192k",
        // The index first, so that players can start before the whole file has arrived.
        "-movflags", "+faststart", "-f", "mp4", partialOutput.string()};
}

}  // namespace

fs::path VideoEncoder::findOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return {};
    std::istringstream directories(path);
    for (std::string directory; std::getline(directories, directory, ':');) {
        const fs::path candidate = fs::path(directory.empty() ? "." : directory) / program;
        std::error_code error;
        if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

fs::path VideoEncoder::requireEncoder()
{
    fs::path ffmpeg = findOnPath("ffmpeg");
    if (ffmpeg.empty())
        throw VideoError("ffmpeg was not found on PATH; it encodes the video (Debian package \"ffmpeg\")");
    return ffmpeg;
}

VideoEncoder::VideoEncoder(const Settings& settings)
    : settings(settings), frameBytes(static_cast<std::size_t>(settings.width) * settings.height * 4)
{
    const fs::path ffmpeg = requireEncoder();

    fs::path directory = settings.output.parent_path();
    if (directory.empty())
        directory = ".";
    std::error_code error;
    if (fs::is_directory(settings.output, error))
        throw VideoError("cannot write " + quoted(settings.output) + ": it is a directory");
    partialOutput = makeUniqueFile(directory, "." + settings.output.filename().string() + ".partial-XXXXXX");
    if (partialOutput.empty())
        throw VideoError("cannot write " + quoted(settings.output) + ": " + std::strerror(errno));
    logFile = makeUniqueFile(fs::temp_directory_path(), "demo-capture-ffmpeg-XXXXXX");
    if (logFile.empty()) {
        fs::remove(partialOutput, error);
        throw VideoError(std::string("cannot create a temporary file: ") + std::strerror(errno));
    }
    // A write to an encoder that has died must come back as an error, not end this process.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        start(ffmpeg);
    } catch (...) {
        fs::remove(partialOutput, error);
        fs::remove(logFile, error);
        throw;
    }
}

void VideoEncoder::start(const fs::path& ffmpeg)
{
    const std::vector<std::string> arguments = encoderArguments(ffmpeg, settings, partialOutput);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw VideoError(std::string("cannot start ffmpeg: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_TRUNC, 0);
    // A process group of its own: Ctrl-C on the terminal reaches the capture, which then stops
    // the encoder and removes the partial file, rather than both at once.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int spawned = posix_spawn(&encoder, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (spawned != 0) {
        ::close(ends[1]);
        encoder = -1;
        throw VideoError(std::string("cannot start ffmpeg: ") + std::strerror(spawned));
    }
    pipeToEncoder = ends[1];
    // A frame is several megabytes: the larger the pipe, the fewer times each side waits for the
    // other. Linux lets anyone grow a pipe to 1 MiB; elsewhere, or when refused, the default stays.
#ifdef F_SETPIPE_SZ
    ::fcntl(pipeToEncoder, F_SETPIPE_SZ, 1 << 20);
#endif
}

VideoEncoder::~VideoEncoder()
{
    if (encoder > 0) {
        ::kill(encoder, SIGTERM);
        stopEncoder();
    }
    std::error_code error;
    if (!partialOutput.empty())
        fs::remove(partialOutput, error);
    if (!logFile.empty())
        fs::remove(logFile, error);
}

void VideoEncoder::writeFrame(const std::uint8_t* rgba)
{
    std::size_t written = 0;
    while (written < frameBytes) {
        const ssize_t n = ::write(pipeToEncoder, rgba + written, frameBytes - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("ffmpeg stopped taking frames");
        written += static_cast<std::size_t>(n);
    }
}

void VideoEncoder::finish()
{
    const int status = stopEncoder();
    if (status != 0)
        fail(status > 0 ? "ffmpeg failed with exit status " + std::to_string(status) : "ffmpeg was killed");
    std::error_code error;
    fs::rename(partialOutput, settings.output, error);
    if (error)
        fail("cannot move the video to " + quoted(settings.output) + ": " + error.message());
    // The temporary name was private (mode 0600); the video is for everyone to read.
    fs::permissions(settings.output,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                    error);
    partialOutput.clear();
}

// Closes the pipe and waits for ffmpeg; its exit status, or -1 if a signal ended it.
int VideoEncoder::stopEncoder()
{
    if (pipeToEncoder >= 0) {
        ::close(pipeToEncoder);
        pipeToEncoder = -1;
    }
    if (encoder <= 0)
        return -1;
    int status = 0;
    while (::waitpid(encoder, &status, 0) < 0 && errno == EINTR) {
    }
    encoder = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void VideoEncoder::fail(const std::string& what)
{
    if (encoder > 0)
        stopEncoder();
    const std::string log = encoderLog();
    throw VideoError(log.empty() ? what : what + ":\n" + log);
}

// The last lines ffmpeg wrote on its standard error: its own account of the failure.
std::string VideoEncoder::encoderLog() const
{
    std::ifstream file(logFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        if (!line.empty())
            lines.push_back(line);
    const std::size_t shown = std::min<std::size_t>(lines.size(), 5);
    std::string text;
    for (std::size_t i = lines.size() - shown; i < lines.size(); ++i)
        text += (text.empty() ? "  " : "\n  ") + lines[i];
    return text;
}
