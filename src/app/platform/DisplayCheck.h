#pragma once

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/WindowHandle.hpp>

// What the desktops differ in around the demo's window (DisplayCheckLinux.cpp for X11,
// DisplayCheckWindows.cpp; CMake builds the one of the target). Made before the window: makes
// sure there is a display to open it on, since the window library aborts the process without one,
// and throws WindowError with a message for the user when there is none. Once the window is
// open, paintBlack fills it with black at once, while the show gets ready.
class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // Fills the new window with black; the check lets go of the display afterwards.
    void paintBlack(sf::WindowHandle window, sf::Vector2u size);

private:
    struct Connection;
    Connection* connection = nullptr;  // held until the window is painted
};
