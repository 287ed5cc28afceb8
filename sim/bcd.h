// Packed BCD, as the clock travels on the line: 0x59 means 59.
#pragma once

#include <cstdint>
#include <optional>

namespace sim {

// 0 to 99.
constexpr std::uint8_t toBcd(int value)
{
    return static_cast<std::uint8_t>((value / 10) * 16 + value % 10);
}

constexpr std::optional<int> fromBcd(std::uint8_t byte)
{
    const int high = byte >> 4, low = byte & 0x0F;
    if (high > 9 || low > 9)
        return std::nullopt;
    return high * 10 + low;
}

}   // namespace sim
