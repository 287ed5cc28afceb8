/*
 * Stores the sum in the frame itself, so bytes 10-16 must be final.
 */
#include "link/frame_checksum.h"

#include "data/checksum.h"
#include "data/record.h"

void crc(unsigned char *frame)
{
    frame[rec::scrc] = controllerChecksum(frame);
}
