/*
 * Checks a received clock reply and turns its month and weekday bytes into name indexes.
 */
#include "link/clock_reply.h"

#include "data/checksum.h"
#include "data/conversions.h"

// reply is overwritten even when the result is false.
bool readClockReply(unsigned char *reply, const int *results)
{
    for (int i = 0; i < clockReplyLength - 1; ++i)
        reply[i] = static_cast<unsigned char>(results[i]);
    const int last = results[clockReplyLength - 1];
    return last >= 0 && last <= 0xFF && last == byteSum(reply, 0, clockReplyLength - 2);
}

int monthIndex(unsigned char month)
{
    // Only both nibbles decimal: dec would turn 0x0A into 10 as well.
    if ((month >> 4) > 9 || (month & 0x0F) > 9)
        return -1;
    // 0x12 gives 12, index 11; 0x00 passes the nibble test and is refused below.
    const int h = dec(int(month));
    return h >= 1 && h <= 12 ? h - 1 : -1;
}

int weekdayIndex(unsigned char weekday)
{
    return weekday <= 6 ? weekday : -1;
}
