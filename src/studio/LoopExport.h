#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The loop taken out of the studio: its music as loop-AAAA-BBBB.wav (the song's samples from
// frame AAAA's first to BBBB's last, written at once) and its pictures with that music as
// loop-AAAA-BBBB.mp4, made by demo-capture --out FILE --from AAAA --to BBBB in a process of its
// own, so that the studio goes on while the clip is encoded. Names already taken (by either
// file) are kept: the next pair is loop-AAAA-BBBB-2, and so on.
class LoopExport {
public:
    // `captureProgram`: the demo-capture to run, started in the working folder, so that it reads
    // the files the studio reads.
    explicit LoopExport(std::filesystem::path captureProgram);
    ~LoopExport();
    LoopExport(const LoopExport&) = delete;
    LoopExport& operator=(const LoopExport&) = delete;

    // demo-capture beside the running program.
    static std::filesystem::path captureBesideProgram();

    struct Started {
        std::string wavPath;
        std::string clipPath;  // empty when no clip is being made
        std::string message;   // for the terminal and the window
    };
    // Writes the WAV of frames first ... last from `song` (the studio's rendered song) into
    // `folder` and starts the clip's capture unless one still runs.
    Started start(int first, int last, const std::vector<std::int16_t>& song, const std::string& folder = ".");

    bool busy() const { return capture > 0; }
    // Once the clip's capture has ended: what came of it (then not again); else nothing.
    std::optional<std::string> finished();
    // Waits for a running capture to end, for tests; what came of it, as finished() says it.
    std::optional<std::string> waitUntilFinished();

private:
    std::optional<std::string> outcome(int status);
    std::string startCapture(int first, int last);

    std::filesystem::path program;
    pid_t capture = -1;
    std::string clip;
    std::filesystem::path log;
};
