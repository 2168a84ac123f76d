/*
 * Counts finished frames and reports them with the average speed since construction and the time
 * left at that speed. frameDone decides whether a line is due, and write prints it and records its
 * count, from which finish can tell whether the newest count is still unreported.
 */
#include "capture/CaptureProgress.h"

#include <cmath>
#include <cstdio>
#include <string>

CaptureProgress::CaptureProgress(int totalFrames, std::ostream& out, bool inPlace, int plainLineEvery)
    : totalFrames(totalFrames), out(out), inPlace(inPlace), plainLineEvery(plainLineEvery)
{
}

std::string CaptureProgress::describe(int done, int total, double elapsed)
{
    char line[128];
    // No rate exists yet, and dividing by it would give no usable time.
    if (done <= 0 || elapsed <= 0.0) {
        std::snprintf(line, sizeof line, "frame %d of %d", done, total);
        return line;
    }
    const double fps = done / elapsed;
    // 100 of 1000 frames after 10 s make 10 frames/s, so 900 / 10 = 90 s are left, printed as
    // 1:30.
    const long left = std::lround((total - done) / fps);
    std::snprintf(line, sizeof line, "frame %d of %d, %.1f frames/s, %ld:%02ld left", done, total, fps, left / 60,
                  left % 60);
    return line;
}

void CaptureProgress::frameDone()
{
    ++done;
    const auto now = std::chrono::steady_clock::now();
    if (inPlace) {
        // A terminal needs no more than a few updates a second.
        if (done == totalFrames || now - lastUpdate >= std::chrono::milliseconds(200)) {
            lastUpdate = now;
            write();
        }
    } else if (done % plainLineEvery == 0 || done == totalFrames) {
        write();
    }
}

void CaptureProgress::finish()
{
    if (done > 0 && done != lastWritten)
        write();
    // lastWritten is still -1 when nothing was written, and then there is no line to end.
    if (inPlace && lastWritten >= 0)
        out << '\n';
    out.flush();
}

void CaptureProgress::write()
{
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string line = describe(done, totalFrames, elapsed);
    if (inPlace) {
        // Blank out what is left of a longer earlier line.
        out << '\r' << line << std::string(lastLength > line.size() ? lastLength - line.size() : 0, ' ');
        lastLength = line.size();
    } else {
        out << line << '\n';
    }
    out.flush();
    lastWritten = done;
}
