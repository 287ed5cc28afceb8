// What the controller remembers: its 50 programs as they came in program
// frames, the copies in its serial EEPROM, and how far its clock is set
// from the host's.
#pragma once

#include <array>
#include <cstdint>

namespace sim {

constexpr int slotCount = 50;
constexpr int frameSize = 18;
using Frame = std::array<std::uint8_t, frameSize>;

// Bytes of a program frame.
constexpr int frameStart = 10;      // start minute, 2 bytes big-endian
constexpr int frameStatus = 16;
constexpr int frameChecksum = 17;

constexpr std::uint8_t statusUsed = 1;
constexpr std::uint8_t statusEveryDay = 8;

struct ControllerState {
    std::array<Frame, slotCount> programs;
    std::array<Frame, slotCount> eeprom;
    // Seconds added to the host's local time.
    std::int64_t clockOffset = 0;

    ControllerState();
};

// The frame of an empty slot: the index, day 0xFF, repeat count 1, zeros.
Frame emptyProgram(int index);

// Low 8 bits of the sum of bytes [from, to).
std::uint8_t sumOf(const std::uint8_t *from, const std::uint8_t *to);

}   // namespace sim
