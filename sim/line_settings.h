// The settings both ends of a serial line must agree on, the time a byte
// takes on the wire, and what a byte looks like when the ends disagree.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <termios.h>

namespace sim {

enum class Parity { none, even, odd };

// Always 8 data bits.
struct LineSettings {
    int baud = 4800;
    Parity parity = Parity::even;
    int stopBits = 2;

    // Start bit, 8 data bits, the parity bit if any, the stop bits.
    int bitsPerByte() const;
    std::chrono::nanoseconds byteTime() const;
    // "4800 baud 8E2"
    std::string describe() const;

    bool operator==(const LineSettings &) const = default;
};

// What the far end of a pseudo-terminal set on its side. The kernel keeps
// the speed and the stop bits there but drops the parity bit.
struct PeerSettings {
    int baud = 0;
    int stopBits = 1;

    bool operator==(const PeerSettings &) const = default;
};

// The speeds the program offers: 600, 1200, 2400, 4800, 9600.
std::optional<int> parseBaud(std::string_view text);
// "8N1", "8N2", "8E1", "8E2", "8O1", "8O2" (letters in either case).
bool parseFormat(std::string_view text, LineSettings &into);

// Raw 8-bit mode at the given settings, receiver on, modem lines ignored.
void applyTo(termios &t, const LineSettings &settings);
// 0 for a speed outside the kernel's table.
int baudOf(speed_t speed);
PeerSettings peerFrom(const termios &t);

// True when a byte sent at `peer` is read correctly at `own`.
bool sameLine(const LineSettings &own, const PeerSettings &peer);
// Time on the wire of one byte the peer sends; the parity bit cannot be
// seen on a pseudo-terminal, so our own framing stands in for it.
std::chrono::nanoseconds peerByteTime(const LineSettings &own, const PeerSettings &peer);

// A byte sent at one setting and read at another: every other bit comes
// out inverted. Deterministic, and it never turns a synchronisation byte,
// a slot request or an answer into another one of them.
constexpr std::uint8_t garble(std::uint8_t byte)
{
    return static_cast<std::uint8_t>(byte ^ 0x55);
}

}   // namespace sim
