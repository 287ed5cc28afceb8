#ifndef LINK_SYNC_BYTES_H
#define LINK_SYNC_BYTES_H

// The byte each exchange synchronises with, and the controller's answer.

// Opening of a program transfer.
inline constexpr int KAPCSOLAT_SYNC = 0x0D;
inline constexpr int KAPCSOLAT_VALASZ = 0x0D;
// Before every 18-byte frame (clock, program, SEEPROM).
inline constexpr int KERET_SYNC = 0x01;
inline constexpr int KERET_VALASZ = 0x01;
// Before the clock reply.
inline constexpr int ORA_OLVAS_SYNC = 0x0B;
inline constexpr int ORA_OLVAS_VALASZ = 0xAA;

#endif
