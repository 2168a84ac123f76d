#include "capture/ShowCapture.h"

#include "show/FrameLoop.h"

#include <stdexcept>

namespace {

// The capture's share of each frame: it ends after lastFrame, a close request stops it with an
// error, the wanted frames are drawn and go to `drawn`, and the window shows some of them.
class CaptureFrames : public FrameLoop::FrameHooks {
public:
    CaptureFrames(ShowCapture& capture, int lastFrame, const ShowCapture::FrameWanted& wanted,
                  const ShowCapture::FrameDrawn& drawn)
        : capture(capture), lastFrame(lastFrame), wanted(wanted), drawn(drawn)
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
        pictureWanted = wanted(frame);
        return true;
    }

    void frameDrawn(const SceneClock& now) override
    {
        if (!pictureWanted)
            return;
        const int frame = now.frame();
        drawn(frame);
        if (frame % capture.showEvery == 0 || frame == lastFrame)
            capture.demoWindow.present();
    }

    // Whether the frame in hand is drawn, or only advanced.
    bool pictureWanted = false;

private:
    ShowCapture& capture;
    const int lastFrame;
    const ShowCapture::FrameWanted& wanted;
    const ShowCapture::FrameDrawn& drawn;
};

}  // namespace

ShowCapture::ShowCapture(bool windowed)
    : demoWindow(0, windowed ? sf::Style::Titlebar | sf::Style::Close : sf::Style::Fullscreen),
      reader(frameWidth, frameHeight)
{
}

void ShowCapture::run(int lastFrame, const FrameWanted& wanted, const FrameTaker& take)
{
    const FrameDrawn read = [&](int frame) { take(frame, reader.readUpright()); };
    run(lastFrame, wanted, read);
}

void ShowCapture::run(int lastFrame, const FrameWanted& wanted, const FrameDrawn& drawn)
{
    CaptureFrames frames(*this, lastFrame, wanted, drawn);
    const auto drawOrAdvance = [this, &frames](double clock) {
        if (frames.pictureWanted)
            show.drawFrame(clock);
        else
            show.advanceWithoutPicture(clock);
    };
    FrameLoop(drawOrAdvance, frames).run();
}
