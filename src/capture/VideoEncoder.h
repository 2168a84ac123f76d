#pragma once

#include "show/ShowNumbers.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/types.h>

// Why a video could not be made; the message is meant for the user.
class VideoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Encodes BGRA frames and a WAV soundtrack into an MP4 file (H.264 yuv420p, AAC) with the ffmpeg
// program, fed through a pipe. The file is written under a temporary name beside the output and
// renamed by finish(), so the output name never holds a partial video: a failure, or an encoder
// destroyed before finish(), leaves nothing behind.
class VideoEncoder {
public:
    struct Settings {
        std::filesystem::path output;
        std::filesystem::path soundtrack;  // a WAV file; its sound starts with the first frame
        int width = frameWidth;
        int height = frameHeight;
        int framesPerSecond = ::framesPerSecond;
    };

    // Starts ffmpeg. Throws VideoError when ffmpeg is not on PATH or the output cannot be
    // written.
    explicit VideoEncoder(const Settings& settings);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // One frame of width x height BGRA pixels with the bottom row first, as OpenGL reads them
    // (see FrameReadback). Throws VideoError when the encoder has failed.
    void writeFrame(const std::uint8_t* rgba);
    // Ends the stream, waits for ffmpeg and moves the file to its name. Throws VideoError.
    void finish();

    // The full path of a program found on PATH, or empty.
    static std::filesystem::path findOnPath(const std::string& program);
    // The full path of ffmpeg on PATH. Throws VideoError, saying how to get it, when it is missing.
    static std::filesystem::path requireEncoder();

private:
    void start(const std::filesystem::path& ffmpeg);
    int stopEncoder();
    [[noreturn]] void fail(const std::string& what);
    std::string encoderLog() const;

    Settings settings;
    std::filesystem::path partialOutput;
    std::filesystem::path logFile;
    std::size_t frameBytes;
    pid_t encoder = -1;
    int pipeToEncoder = -1;
};
