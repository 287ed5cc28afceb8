#include "link/frame_checksum.h"

#include "data/record.h"

using namespace rec;

void crc(unsigned char *keret)
{
    unsigned sum = 0;
    for (int i = sstart; i < scrc; ++i)
        sum += keret[i];
    keret[scrc] = static_cast<unsigned char>(sum);
}
