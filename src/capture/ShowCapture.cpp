#include "capture/ShowCapture.h"

#include "app/FrameLoop.h"

#include <stdexcept>

namespace {

// The capture's share of each frame: it ends after lastFrame, a close request stops it with an
// error, every drawn frame goes to `drawn`, and the window shows some of them.
class CaptureFrames : public FrameLoop::Frames {
public:
    CaptureFrames(ShowCapture& capture, int lastFrame, const ShowCapture::FrameDrawn& drawn)
        : capture(capture), lastFrame(lastFrame), drawn(drawn)
    {
    }

    bool beforeFrame(const SceneClock& now) override
    {
        const int frame = now.frame();
        if (frame > lastFrame)
            return false;
        sf::Event event;
        while (capture.demoWindow.window.pollEvent(event)) {
            if (event.type == sf::Event::Closed)
                throw std::runtime_error("the capture window was closed at frame " + std::to_string(frame));
        }
        return true;
    }

    void frameDrawn(const SceneClock& now) override
    {
        const int frame = now.frame();
        drawn(frame);
        if (frame % capture.showEvery == 0 || frame == lastFrame)
            capture.demoWindow.present();
    }

private:
    ShowCapture& capture;
    const int lastFrame;
    const ShowCapture::FrameDrawn& drawn;
};

}  // namespace

ShowCapture::ShowCapture() : demoWindow(0), reader(frameWidth, frameHeight) {}

void ShowCapture::run(int lastFrame, const FrameWanted& wanted, const FrameTaker& take)
{
    run(lastFrame, [&](int frame) {
        if (wanted(frame))
            take(frame, reader.readUpright());
    });
}

void ShowCapture::run(int lastFrame, const FrameDrawn& drawn)
{
    CaptureFrames frames(*this, lastFrame, drawn);
    FrameLoop(show, frames).run();
}
