/*
 * Keeps one connection in a static for later calls; a failing call gives up after 40 tries, 50 ms
 * apart.
 */
#include "support/DisplayConnection.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

bool holdDisplayConnection()
{
    static Display* display = nullptr;
    for (int attempt = 0; display == nullptr && attempt < 40; ++attempt) {
        display = XOpenDisplay(nullptr);
        if (display == nullptr)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return display != nullptr;
}
