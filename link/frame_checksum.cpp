/*
 * Adds up the frame's bytes sstart to scrc - 1 modulo 256.
 */
#include "link/frame_checksum.h"

#include "data/record.h"

using namespace rec;

void crc(unsigned char *frame)
{
    unsigned sum = 0;
    for (int i = sstart; i < scrc; ++i)
        sum += frame[i];
    frame[scrc] = static_cast<unsigned char>(sum);
}
