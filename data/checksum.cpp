#include "data/checksum.h"

#include "data/record.h"

using namespace rec;

unsigned char crc_keszit(const unsigned char *rekord)
{
    unsigned sum = 0;
    for (int i = sstart; i <= scrc; ++i)
        sum += rekord[i];
    return static_cast<unsigned char>(sum);
}

int crc_vizsgal(const unsigned char *rekord)
{
    unsigned sum = 0;
    for (int i = sstart; i < scrc; ++i)
        sum += rekord[i];
    return rekord[scrc] == static_cast<unsigned char>(sum) ? 1 : 0;
}
