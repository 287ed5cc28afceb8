/*
 * Sums record bytes modulo 256 to make and verify the checksum in byte 17.
 */
#include "data/checksum.h"

#include "data/record.h"

unsigned char byteSum(const unsigned char *record, int first, int last)
{
    unsigned sum = 0;
    for (int i = first; i <= last; ++i)
        sum += record[i];
    // The cast drops the carry: 200 + 100 gives 44.
    return static_cast<unsigned char>(sum);
}

unsigned char controllerChecksum(const unsigned char *record)
{
    return byteSum(record, rec::sstart, rec::scrc - 1);
}

unsigned char crc_keszit(const unsigned char *record)
{
    return byteSum(record, rec::sstart, rec::scrc);
}

int crc_vizsgal(const unsigned char *record)
{
    // Bytes 10-17 all zero pass, as in an empty slot.
    return record[rec::scrc] == controllerChecksum(record) ? 1 : 0;
}
