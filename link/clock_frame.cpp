/*
 * Builds the clock-setting frame in the caller's buffer, which must hold recordLength bytes.
 */
#include "link/clock_frame.h"

#include "data/checksum.h"
#include "data/conversions.h"
#include "data/record.h"

void clockFrame(unsigned char *frame, const ClockTime &t)
{
    for (int i = 0; i < recordLength; ++i)
        frame[i] = 0;
    const int values[7] = {t.minute, t.hour, t.day, t.month, t.year / 100, t.year % 100, t.weekday};
    frame[0] = clockMark;
    for (int i = 0; i < 7; ++i)
        frame[1 + i] = static_cast<unsigned char>(hex(values[i]));
    // The marker in byte 0 stays out of the sum.
    frame[8] = byteSum(frame, 1, 7);
}
