// The Windows build of demo-capture saves pictures and the soundtrack; the video, which needs
// the ffmpeg program fed through a pipe by a child process (VideoEncoder.cpp, POSIX), is made by
// the Linux build.
#include "capture/VideoCapture.h"

void captureVideo(const VideoCaptureSettings&)
{
    throw VideoError("this Windows build makes no videos; save the frames with --png and the sound with "
                     "--wav, or use the Linux build's demo-capture --out");
}

void requestCaptureStop() {}
