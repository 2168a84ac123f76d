// The floor of the demo's start-up: a program that opens the same full-screen 1280 x 720
// OpenGL 3.3 core window, clears it and shows it, then waits to be ended. Timed like the demo
// by bench/frame-clock/first-frame.py --program ./first-frame-bare-window.
#include "show/ShowNumbers.h"

#include <SFML/Window.hpp>

#include <GL/gl.h>

int main()
{
    sf::ContextSettings settings;
    settings.depthBits = 24;
    settings.majorVersion = 3;
    settings.minorVersion = 3;
    settings.attributeFlags = sf::ContextSettings::Core;
    sf::Window window(sf::VideoMode(frameWidth, frameHeight, 32), "Morvanta 2015 - Team quillon", sf::Style::Fullscreen, settings);
    window.setActive(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.display();
    while (window.isOpen()) {
        sf::Event event;
        while (window.pollEvent(event)) {
            if (event.type == sf::Event::Closed)
                window.close();
        }
        sf::sleep(sf::milliseconds(20));
    }
    return 0;
}
