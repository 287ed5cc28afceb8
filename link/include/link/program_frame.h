#ifndef LINK_PROGRAM_FRAME_H
#define LINK_PROGRAM_FRAME_H

// The 18-byte program frame of the slot with index 0-49, made from its
// record: the index in byte 0 (the record's own slot number is not trusted),
// the empty-slot day 8 as 0xFF, hours and minutes in packed BCD, the
// controller bytes as they are, a fresh checksum. `frame` and `record` may be
// the same buffer.
void programFrame(unsigned char *frame, const unsigned char *record, int index);

// What the controller answers to a program frame it took.
inline constexpr int programAck = 0xFE;

#endif
