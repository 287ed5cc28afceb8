#ifndef LINK_FRAME_CHECKSUM_H
#define LINK_FRAME_CHECKSUM_H

// Byte 17 of an 18-byte frame or record = the low 8 bits of the sum of bytes
// 10-16, whatever byte 17 held before.
void crc(unsigned char *frame);

#endif
