/*
 * Builds the frame writeSeeprom() offers for each slot: its number, two 16-bit values high byte
 * first, and a checksum.
 */
#include "link/seeprom_frame.h"

#include "data/checksum.h"
#include "data/record.h"

void seepromFrame(unsigned char *frame, int k)
{
    for (int i = 0; i < recordLength; ++i)
        frame[i] = 0;
    // Slot 14 gives 262, sent as 1, 6.
    const unsigned address = unsigned(k) * 18 + 10;
    const unsigned other = unsigned(k) * 19;
    frame[0] = seepromMark;
    frame[1] = static_cast<unsigned char>(k);
    frame[2] = static_cast<unsigned char>(address >> 8);
    frame[3] = static_cast<unsigned char>(address);
    frame[4] = static_cast<unsigned char>(other >> 8);
    frame[5] = static_cast<unsigned char>(other);
    // Must come last: it sums bytes set above.
    frame[8] = byteSum(frame, 1, 7);
}
