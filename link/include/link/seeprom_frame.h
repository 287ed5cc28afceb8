#ifndef LINK_SEEPROM_FRAME_H
#define LINK_SEEPROM_FRAME_H

// The 18-byte frame that makes the controller store slot index k (0-49) in
// its EEPROM: marker 0xFC, k, k * 18 + 10 and k * 19 big-endian, a checksum
// of bytes 1-7 in byte 8, zeros after it.
void seepromFrame(unsigned char *frame, int k);

inline constexpr unsigned char seepromMark = 0xFC;
// After echoing k the controller reports the write done, then the check good.
inline constexpr int seepromWritten = 0x89;
inline constexpr int seepromVerified = 0x9A;

#endif
