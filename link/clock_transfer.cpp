/*
 * Runs the clock exchanges with the controller: acquire the port, synchronise, then receive and
 * check a reply, or send a frame and wait for its acknowledgement. A failed acquire or sync ends
 * the exchange before that.
 */
#include "link/clock_transfer.h"

#include "data/record.h"
#include "link/clock_reply.h"
#include "link/serial_port.h"
#include "link/sync_bytes.h"
#include "platform/delay.h"

namespace {

ClockResult syncResult(int s)
{
    if (s == COM_USER_BREAK)
        return ClockResult::stopped;
    return ClockResult::timeout;
}

} // namespace

ClockResult readControllerClock(unsigned char *buffer)
{
    // A line that cannot be used gets no synchronisation: rsUnusable() tells it.
    if (!rsAcquire())
        return ClockResult::timeout;
    dos::delay(50);
    const int s = sync(clockReadSync, clockReadAnswer);
    if (s != 0)
        return syncResult(s);
    int results[clockReplyLength];
    for (int &e : results)
        e = rsin();
    return readClockReply(buffer, results) ? ClockResult::ok : ClockResult::damaged;
}

ClockResult writeControllerClock(unsigned char *buffer, const ClockTime &t)
{
    // Filled before the port is acquired, so buffer holds the new frame even when the result is
    // timeout.
    clockFrame(buffer, t);
    if (!rsAcquire())
        return ClockResult::timeout;
    const int s = sync(frameSync, frameAnswer);
    if (s != 0)
        return syncResult(s);
    for (int i = 0; i < recordLength; ++i)
        rsout(buffer[i]);
    // Anything but clockAck counts as damaged here.
    return rsin() == clockAck ? ClockResult::ok : ClockResult::damaged;
}
