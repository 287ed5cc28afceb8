/*
 * Adds up a record's bytes from sstart on and keeps the low 8 bits, once to make the checksum and
 * once to test it.
 */
#include "data/checksum.h"

#include "data/record.h"

using namespace rec;

unsigned char crc_keszit(const unsigned char *record)
{
    unsigned sum = 0;
    for (int i = rec::sstart; i <= rec::scrc; ++i)
        sum += record[i];
    return static_cast<unsigned char>(sum);
}

int crc_vizsgal(const unsigned char *record)
{
    unsigned sum = 0;
    for (int i = rec::sstart; i < rec::scrc; ++i)
        sum += record[i];
    return record[rec::scrc] == static_cast<unsigned char>(sum) ? 1 : 0;
}
