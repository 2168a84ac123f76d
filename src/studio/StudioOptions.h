#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// How demo-studio starts: demo-studio [--frame N] [--paused] [--loop].
struct StudioOptions {
    int startFrame = 0;    // --frame N, 0 .. 2400
    bool paused = false;   // --paused: show the start frame and wait
    bool looping = false;  // --loop: loop the scene of the start frame
    bool showHelp = false; // --help
    // The folder of the program's own copies of the files and of demo-capture; empty: the running
    // program's (tests give the build's).
    std::string programFolder;
};

// A command line demo-studio cannot act on; the message is meant for the user.
class StudioArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. Throws StudioArgumentError.
StudioOptions parseStudioArguments(const std::vector<std::string>& arguments);

// The usage text printed by --help and after an argument error.
const char* studioUsage();
