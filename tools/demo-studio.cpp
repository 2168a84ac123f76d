// demo-studio: the show in a window with its music, from any frame, rebuilt whenever one of its
// shader or song files changes. See studioUsage() for the command line and README.md for the keys.
#include "show/StartupError.h"
#include "studio/Studio.h"
#include "studio/StudioKeys.h"
#include "studio/StudioOptions.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    StudioOptions options;
    try {
        options = parseStudioArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const StudioArgumentError& error) {
        std::cerr << "demo-studio: " << error.what() << "\n\n" << studioUsage();
        return 2;
    }
    if (options.showHelp) {
        std::cout << studioUsage() << "\n" << studioKeyHelp();
        return 0;
    }
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') {
        std::cerr << "demo-studio: no display (DISPLAY is not set). The studio shows the show in a window on an "
                     "X display; without a screen, run it inside Xvfb: xvfb-run -a -s \"-screen 0 "
                  << frameWidth << "x" << frameHeight << "x24\" ./demo-studio\n";
        return 1;
    }
    bool started = false;
    try {
        Studio studio(options);
        started = true;
        std::cout << studioKeyHelp() << std::flush;
        studio.run();
    } catch (...) {
        std::cerr << (started ? "demo-studio stopped: " : "demo-studio cannot start: ")
                  << describeCurrentException() << std::endl;
        return 1;
    }
    return 0;
}
