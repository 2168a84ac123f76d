#pragma once

#include <cstdint>

// The 15-bit pseudo-random generator of the C standard's example rand(): the same sequence
// on every platform, independent of the C library and of any other user of rand().
class Random15 {
public:
    static constexpr std::int32_t max = 32767;

    std::int32_t next()
    {
        state = state * 1103515245u + 12345u;
        return static_cast<std::int32_t>((state / 65536u) % 32768u);
    }

    std::uint32_t state = 1;
};
