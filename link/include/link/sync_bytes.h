#ifndef LINK_SYNC_BYTES_H
#define LINK_SYNC_BYTES_H

// The byte each exchange synchronises with, and the controller's answer.

// Opening of a program transfer.
inline constexpr int connectSync = 0x0D;
inline constexpr int connectAnswer = 0x0D;
// Before every 18-byte frame (clock, program, SEEPROM).
inline constexpr int frameSync = 0x01;
inline constexpr int frameAnswer = 0x01;
// Before the clock reply.
inline constexpr int clockReadSync = 0x0B;
inline constexpr int clockReadAnswer = 0xAA;

#endif
