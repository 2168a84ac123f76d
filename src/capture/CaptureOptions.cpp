/*
 * Turns the command line into CaptureOptions in two phases: a loop reads the arguments in any
 * order, then checks across options reject combinations that contradict each other or leave
 * nothing to do. Frame numbers from all options pass through parseFrameNumber, so they share one
 * range check. Bad input is reported by throwing CaptureArgumentError with a message that names
 * the problem.
 */
#include "capture/CaptureOptions.h"

#include "show/Timeline.h"

#include <algorithm>
#include <cctype>

namespace {

// A frame number: decimal digits only, within 0 .. lastFrame.
int parseFrameNumber(const std::string& text, const std::string& item, int lastFrame)
{
    // The cast to unsigned char matters: isdigit is undefined for negative values, which a plain
    // char can hold. Signs and spaces fail here too, though std::stoi would accept them.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        throw CaptureArgumentError("bad frame list item \"" + item + "\": expected a frame number or a range A-B");
    // The length test comes first so that std::stoi cannot overflow: nine digits reach at most
    // 999,999,999, which fits an int.
    if (text.size() > 9 || std::stoi(text) > lastFrame)
        throw CaptureArgumentError("frame " + text + " is out of range: the show has frames 0 to " +
                                   std::to_string(lastFrame));
    return std::stoi(text);
}

// Keeps empty pieces, so "1,,2" gives "1", "" and "2", and a trailing comma gives a last empty
// piece; parseFrameNumber then rejects them instead of letting a typing slip pass.
std::vector<std::string> splitAtCommas(const std::string& list)
{
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        // Without a further comma the count is npos - start, still far more than is left, and
        // substr stops at the end of the text.
        items.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

// The value after an option, which must be there.
const std::string& optionValue(const std::vector<std::string>& arguments, size_t& index)
{
    if (index + 1 >= arguments.size())
        throw CaptureArgumentError("option " + arguments[index] + " needs a value");
    // Moves the caller's index on, so its loop does not read the value as the next argument. The
    // value is taken as it is, even if it looks like an option.
    return arguments[++index];
}

}  // namespace

std::vector<int> parseFrameList(const std::string& list, int lastFrame)
{
    if (list.empty())
        throw CaptureArgumentError("the frame list is empty");
    std::vector<int> frames;
    for (const std::string& item : splitAtCommas(list)) {
        // Splits at the first dash only. "-5" leaves an empty first half and "1-2-3" a second half
        // of "2-3"; both fail the digit test.
        const size_t dash = item.find('-');
        if (dash == std::string::npos) {
            frames.push_back(parseFrameNumber(item, item, lastFrame));
            continue;
        }
        const int first = parseFrameNumber(item.substr(0, dash), item, lastFrame);
        const int last = parseFrameNumber(item.substr(dash + 1), item, lastFrame);
        if (last < first)
            throw CaptureArgumentError("bad frame range \"" + item + "\": it ends before it starts");
        for (int frame = first; frame <= last; ++frame)
            frames.push_back(frame);
    }
    // std::unique drops only neighbouring duplicates, so the sort must come first: "5,1-3,2"
    // becomes 1, 2, 3, 5.
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames;
}

CaptureOptions parseCaptureArguments(const std::vector<std::string>& arguments)
{
    CaptureOptions options;
    // These flags record that an option was present, which the values alone cannot show: a given
    // number may equal the default.
    bool framesGiven = false;
    bool lastFrameGiven = false;
    bool fromGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // The loop goes on after this, so a bad argument next to --help still throws; only the
            // checks across options are skipped.
            options.showHelp = true;
        } else if (argument == "--png") {
            options.pngDirectory = optionValue(arguments, i);
            if (options.pngDirectory.empty())
                throw CaptureArgumentError("option --png needs a directory");
        } else if (argument == "--out") {
            options.videoOutput = optionValue(arguments, i);
            if (options.videoOutput.empty())
                throw CaptureArgumentError("option --out needs a file name");
        } else if (argument == "--last-frame" || argument == "--to") {
            // Both spellings share one flag, so "--to 10 --last-frame 20" is refused rather than
            // the later one winning.
            if (lastFrameGiven)
                throw CaptureArgumentError("the last frame is given twice (--to and --last-frame are the same)");
            const std::string& value = optionValue(arguments, i);
            options.lastVideoFrame = parseFrameNumber(value, value, displayedFrames - 1);
            lastFrameGiven = true;
            // Only --to marks a range. --last-frame by itself just ends the video and must not
            // select pictures below.
            options.rangeGiven = options.rangeGiven || argument == "--to";
        } else if (argument == "--from") {
            if (fromGiven)
                throw CaptureArgumentError("option --from is given twice");
            const std::string& value = optionValue(arguments, i);
            options.firstFrame = parseFrameNumber(value, value, displayedFrames - 1);
            fromGiven = true;
            options.rangeGiven = true;
        } else if (argument == "--wav") {
            options.wavOutput = optionValue(arguments, i);
            if (options.wavOutput.empty())
                throw CaptureArgumentError("option --wav needs a file name");
        } else if (argument == "--windowed") {
            options.windowed = true;
        } else if (argument == "--frames") {
            // Assigned, not appended: a repeated --frames replaces the earlier list.
            options.pngFrames = parseFrameList(optionValue(arguments, i), displayedFrames - 1);
            framesGiven = true;
        } else {
            throw CaptureArgumentError("unknown argument \"" + argument + "\"");
        }
    }
    if (options.showHelp)
        return options;
    // Can only be checked after the loop, since --to may stand before --from. Equal numbers are
    // fine and give a single frame.
    if (options.firstFrame > options.lastVideoFrame)
        throw CaptureArgumentError("the range ends before it starts: --from " + std::to_string(options.firstFrame) +
                                   " --to " + std::to_string(options.lastVideoFrame));
    // Must stay ahead of the expansion below, which sets framesGiven itself and would make every
    // picture range look like a conflict.
    if (options.rangeGiven && framesGiven)
        throw CaptureArgumentError("--frames and --from/--to both say which frames to save: give one of them");
    // A range of pictures is a list of them.
    if (options.rangeGiven && !options.pngDirectory.empty())
        for (int frame = options.firstFrame; frame <= options.lastVideoFrame; ++frame) {
            options.pngFrames.push_back(frame);
            // From here on the range counts as a frame list, so the check that --png has its
            // frames passes.
            framesGiven = true;
        }
    // True if either half of a picture request is there; the last two checks then name the half
    // that is absent.
    const bool pictures = !options.pngDirectory.empty() || framesGiven;
    // Comes before the general "nothing to do" check, so that a lone --last-frame gets the more
    // helpful message.
    if (lastFrameGiven && !options.rangeGiven && options.videoOutput.empty())
        throw CaptureArgumentError("--last-frame needs --out FILE.mp4: it ends the video");
    if (!pictures && options.videoOutput.empty() && options.wavOutput.empty())
        throw CaptureArgumentError("nothing to do: ask for --out FILE.mp4, --wav FILE.wav or --png DIR --frames LIST");
    if (pictures && options.pngDirectory.empty())
        throw CaptureArgumentError("--frames needs --png DIR to say where the pictures go");
    if (pictures && !framesGiven)
        throw CaptureArgumentError("--png needs --frames LIST (or --from N --to M) to say which frames to save");
    return options;
}

// Returns a string literal, which lives as long as the program and must not be freed.
const char* captureUsage()
{
    // The figures are typed in, not computed, so they have to follow the timeline: 801 + 800 + 800
    // = 2401 frames, the last one 2400, and 2401 / 50 = 48.02 s.
    return "Usage: demo-capture --out FILE.mp4 [--from N] [--to M]\n"
           "       demo-capture --wav FILE.wav [--from N] [--to M]\n"
           "       demo-capture --png DIR (--frames LIST | --from N --to M)\n"
           "Renders the show offline with the demo's own frame function, from frame 0 (clock 0.0,\n"
           "plus 0.025 per frame) to the last frame asked for, without a frame-rate limit.\n"
           "  --out FILE.mp4  the show as a video: 1280x720, 50 frames per second, H.264 and AAC with\n"
           "                  the soundtrack from frame 0 (needs ffmpeg); all 2401 frames, 48.02 s\n"
           "  --from N        a clip: start the video, the sound or the pictures with frame N (its sound\n"
           "                  starts at N / 50 s; past the song's end it is silence)\n"
           "  --to M          end them with frame M (0 to 2400; --last-frame M is the same)\n"
           "  --wav FILE.wav  the soundtrack alone, 16-bit mono 44100 Hz, as tulk-render writes it\n"
           "  --png DIR       save the listed frames as DIR/frame-NNNN.png (1280x720, created if missing)\n"
           "  --frames LIST   frame numbers 0 to 2400, comma-separated; A-B is a range, e.g. 0,400-402,2400\n"
           "  --windowed      draw in an ordinary 1280x720 window, not over the whole screen\n"
           "  --help          show this text\n";
}
