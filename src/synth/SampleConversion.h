#pragma once

#include <cstdint>
#include <limits>

// Converts a mixed sample to 16 bits: mix x 32767 in single precision, truncated toward zero
// to 32 bits, of which the low 16 bits are kept. There is no clamping, so a mix beyond +-1
// wraps around (1.5 gives -16386). Products outside the 32-bit range saturate first and NaN
// gives INT32_MIN, so that no input is undefined behaviour.
inline std::int16_t mixToSample(float mix)
{
    const float scaled = mix * 32767.0f;
    std::int32_t whole;
    if (scaled != scaled) {
        whole = std::numeric_limits<std::int32_t>::min();
    } else if (scaled >= 2147483648.0f) {
        whole = std::numeric_limits<std::int32_t>::max();
    } else if (scaled <= -2147483648.0f) {
        whole = std::numeric_limits<std::int32_t>::min();
    } else {
        whole = static_cast<std::int32_t>(scaled);
    }
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(whole) & 0xFFFFu));
}
