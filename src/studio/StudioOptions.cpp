/*
 * Reads the command line from left to right into a StudioOptions and throws at the first argument
 * it cannot use. Only --frame takes a value, and the helper that reads it moves the loop's index
 * along. A request for help is just a flag, so the arguments after it are still checked. Messages
 * and usage text take their limits from the timeline's constants.
 */
#include "studio/StudioOptions.h"

#include "studio/FrameTimeline.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// Leaves the index on the value, so the caller's loop goes on behind it: for "--frame 120
// --paused" with index 0 it returns 120 and leaves index 1.
int parseStartFrame(const std::vector<std::string>& arguments, std::size_t& index)
{
    if (index + 1 >= arguments.size())
        throw StudioArgumentError("option --frame needs a frame number (0 to " + std::to_string(lastFrame) + ")");
    const std::string& text = arguments[++index];
    // Digits only, so "-5" and "1e3" are refused here. The lambda takes unsigned char because
    // isdigit is undefined for negative char values.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        throw StudioArgumentError("bad frame number \"" + text + "\": expected a whole number from 0 to " +
                                  std::to_string(lastFrame));
    // Nine digits are at most 999999999, which fits an int, so stoi cannot overflow once the
    // length has been tested.
    if (text.size() > 9 || std::stoi(text) > lastFrame)
        throw StudioArgumentError("frame " + text + " is out of range: the show has frames 0 to " +
                                  std::to_string(lastFrame));
    return std::stoi(text);
}

}  // namespace

StudioOptions parseStudioArguments(const std::vector<std::string>& arguments)
{
    StudioOptions options;
    // Needed because "--frame 0" leaves startFrame at its default and could not be told from no
    // option.
    bool frameGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.showHelp = true;
        } else if (argument == "--frame") {
            if (frameGiven)
                throw StudioArgumentError("option --frame is given twice");
            options.startFrame = parseStartFrame(arguments, i);
            frameGiven = true;
        } else if (argument == "--paused") {
            options.paused = true;
        } else if (argument == "--loop") {
            options.looping = true;
        } else {
            throw StudioArgumentError("unknown argument \"" + argument + "\"");
        }
    }
    return options;
}

const char* studioUsage()
{
    // Static, as the returned pointer has to stay valid after the call.
    static const std::string usage =
        "Usage: demo-studio [--frame N] [--paused] [--loop]\n"
        "Plays the show in a " + std::to_string(frameWidth) + "x" + std::to_string(frameHeight) +
        " window with its music, from any frame, and rebuilds it\n"
        "whenever a shader file (src/*.glsl) or a song file (res/korvane.sng, res/korvane.pat)\n"
        "changes. The files are read from the working folder (run it in the folder holding\n"
        "src/ and res/ to edit those), else from the copies beside the program.\n"
        "  --frame N  start at frame N (0 to " + std::to_string(lastFrame) + "; frame n is heard at n / " +
        std::to_string(framesPerSecond) + " s)\n"
        "  --paused   start paused on that frame\n"
        "  --loop     loop the scene being played (L switches it on and off)\n"
        "  --help     show this text\n";
    return usage.c_str();
}
