#pragma once

#include <SFML/Audio/AlResource.hpp>

// Keeps the sound library's audio device open while it lives. The library opens its device
// when the first of its sound objects is made and closes it when the last one goes, and
// opening it takes tens of milliseconds; holding it from a worker thread lets start-up open it
// while other work goes on, so that the audio stream made later finds it open. Make one only
// when soundOutputAvailable() said yes: without a device the library prints an error.
class SoundDeviceHold : private sf::AlResource {
public:
    SoundDeviceHold() = default;
    SoundDeviceHold(const SoundDeviceHold&) = delete;
    SoundDeviceHold& operator=(const SoundDeviceHold&) = delete;
};
