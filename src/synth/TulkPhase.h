#pragma once

#include <cstdint>

// Phase constants and the phase increment shared by the square and the triangle. The
// increment is computed in double and rounded to float once.
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;

inline float radiansPerSample(std::int32_t sampleRate, std::int32_t hz)
{
    const double radiansPerHertz = kTwoPi / static_cast<double>(sampleRate);
    return static_cast<float>(radiansPerHertz * static_cast<double>(hz));
}
