#pragma once

#include "show/ShowNumbers.h"

#include <stdexcept>
#include <string>
#include <vector>

// What demo-capture was asked to do. Every output is optional on its own, but at least one must
// be asked for; frames are numbered from 0 (clock 0.0) to 2400, as the demo displays them.
struct CaptureOptions {
    std::string pngDirectory;   // --png DIR: one PNG per listed frame
    std::vector<int> pngFrames; // --frames LIST: ascending, no repeats
    std::string videoOutput;    // --out FILE.mp4: the show as a video with its soundtrack
    int firstFrame = 0;              // --from N: the video, the sound or the pictures start with frame N
    int lastVideoFrame = lastFrame;  // --to N (or --last-frame N): ... and end with frame N
    bool rangeGiven = false;         // --from or --to: a clip, not the whole show
    std::string wavOutput;      // --wav FILE: the soundtrack alone
    bool windowed = false;      // --windowed: an ordinary window instead of the full screen
    bool showHelp = false;      // --help
};

// A command line demo-capture cannot act on; the message is meant for the user.
class CaptureArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. Throws CaptureArgumentError.
CaptureOptions parseCaptureArguments(const std::vector<std::string>& arguments);

// "0,5,10-12" -> {0, 5, 10, 11, 12}: comma-separated frame numbers and inclusive ranges A-B,
// each within 0 .. lastFrame. Sorted, repeats removed. Throws CaptureArgumentError.
std::vector<int> parseFrameList(const std::string& list, int lastFrame);

// The usage text printed by --help and after an argument error.
const char* captureUsage();
