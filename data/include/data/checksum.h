#ifndef DATA_CHECKSUM_H
#define DATA_CHECKSUM_H

// Both take the first of the 18 record bytes. The checksum protects bytes
// 10-16 only; bytes 0-9 are not covered.

// Low 8 bits of the sum of bytes first..last: the one sum behind every
// checksum below.
unsigned char byteSum(const unsigned char *record, int first, int last);

// Low 8 bits of the sum of bytes 10-16: what byte 17 must hold.
unsigned char controllerChecksum(const unsigned char *record);

// Low 8 bits of the sum of bytes 10-17. Byte 17 counts too, so callers clear
// it first (or ask controllerChecksum).
unsigned char crc_keszit(const unsigned char *record);

// 1 if byte 17 is the low 8 bits of the sum of bytes 10-16, else 0.
int crc_vizsgal(const unsigned char *record);

#endif
