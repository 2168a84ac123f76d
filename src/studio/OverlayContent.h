#pragma once

#include "show/ShowNumbers.h"
#include "studio/StatusLine.h"

#include <string>
#include <tuple>
#include <vector>

// Where the show stands: what changes from one frame to the next while it plays.
struct ShowPlace {
    int frame = 0;
    SongPosition song;
    bool paused = true;
    int framesPerSecond = -1;  // frames shown in the last second, told while playing; -1 not known
    bool looping = false;
    bool loopRangeSet = false;  // by I, O or a right-drag (else the loop is the scene)
    int loopFirst = 0;
    int loopLast = 0;

    bool operator==(const ShowPlace&) const = default;
};

// What the studio shows over the picture.
struct OverlayContent {
    int windowWidth = frameWidth;
    int windowHeight = frameHeight;

    bool timelineShown = false;
    bool helpShown = false;
    ShowPlace place;
    int marksVersion = 0;  // changes whenever the timeline's marks do

    // Why the picture is not what the files say: FILE:LINE lines of the files that do not build
    // (the last good picture stays behind them), each with its source line and a caret under the
    // column where the compiler gave one.
    std::vector<std::string> errors;
    std::string errorHeading = "Does not build - the last good picture stays:";
    // What is wrong with the song (why none can be made, or the reader's warnings), under its
    // own heading.
    std::vector<std::string> songLines;
    std::string songHeading;
    // The files that fail (shaders that do not build, a song that cannot be made), and the number
    // of the reader's warnings about the song that plays, for the status line.
    std::vector<std::string> failingFiles;
    int songWarnings = 0;
    std::string snapping = "rows";  // what loop marks and scrubs snap to: rows, ticks or off
    // The frame or time being typed after G; shown while typing.
    bool promptShown = false;
    std::string prompt;
    // One line about what just happened (a saved picture), shown for a few seconds.
    std::string notice;

    bool operator==(const OverlayContent&) const = default;
    // Whether only the place differs: then only the status line and the timeline change.
    bool sameBesidesPlace(const OverlayContent& other) const
    {
        const auto rest = [](const OverlayContent& content) {
            return std::tie(content.windowWidth, content.windowHeight, content.timelineShown, content.helpShown,
                            content.marksVersion, content.errors, content.errorHeading, content.songLines,
                            content.songHeading, content.failingFiles, content.songWarnings, content.promptShown,
                            content.prompt, content.notice);
        };
        return rest(*this) == rest(other);
    }
};
