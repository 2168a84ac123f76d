#include "capture/ShowCapture.h"

#include "app/Timeline.h"

#include <stdexcept>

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
    sf::Window& window = demoWindow.window;
    double clock = 0.0;
    for (int frame = 0; frame <= lastFrame; ++frame) {
        sf::Event event;
        while (window.pollEvent(event)) {
            if (event.type == sf::Event::Closed)
                throw std::runtime_error("the capture window was closed at frame " + std::to_string(frame));
        }
        show.drawFrame(clock);
        drawn(frame);
        if (frame % showEvery == 0 || frame == lastFrame)
            demoWindow.present();
        clock += clockStep;
    }
}
