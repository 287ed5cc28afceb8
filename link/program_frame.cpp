/*
 * Builds the frame in a local copy and writes it out last, so a shared buffer is read completely
 * before it changes.
 */
#include "link/program_frame.h"

#include <initializer_list>

#include "data/conversions.h"
#include "data/record.h"
#include "link/frame_checksum.h"

using namespace rec;

void programFrame(unsigned char *frame, const unsigned char *record, int index)
{
    unsigned char k[recordLength];
    for (int i = 0; i < recordLength; ++i)
        k[i] = record[i];

    k[sno] = static_cast<unsigned char>(index);
    if (k[sbenap] == 8)
        k[sbenap] = 0xFF;
    // Each decimal digit gets its own nibble: 23 goes out as 0x23.
    for (int i : {sbeora, sbeperc, skiora, skiperc})
        k[i] = static_cast<unsigned char>(bcd(record[i]));
    crc(k);

    for (int i = 0; i < recordLength; ++i)
        frame[i] = k[i];
}
