/*
 * Runs the clock exchanges: take the line, synchronise, then transfer, where the first stage that
 * fails ends the exchange and decides the ClockResult.
 */
#include "link/clock_transfer.h"

#include "data/record.h"
#include "link/clock_reply.h"
#include "link/serial_port.h"
#include "link/sync_bytes.h"
#include "platform/delay.h"
#include "platform/keyboard.h"

namespace {

ClockResult syncResult(int s)
{
    if (s == COM_USER_BREAK)
        return ClockResult::stopped;
    return ClockResult::timeout;
}

// A line that cannot be used gets no synchronisation: rsUnusable() tells
// it. A key may have stopped a network line's connecting.
bool acquire(ClockResult &failed)
{
    if (rsAcquire())
        return true;
    // A waiting key counts as a stop only when the line itself is not at fault; failed is set only
    // on this path.
    failed = !rsUnusable() && dos::kbhit() ? ClockResult::stopped : ClockResult::timeout;
    return false;
}

} // namespace

ClockResult readControllerClock(unsigned char *buffer)
{
    ClockResult failed;
    if (!acquire(failed))
        return failed;
    dos::delay(50);
    const int s = sync(clockReadSync, clockReadAnswer);
    if (s != 0)
        return syncResult(s);
    int results[clockReplyLength];
    // All eight results are collected before the checksum is judged.
    for (int &e : results)
        e = rsin();
    return readClockReply(buffer, results) ? ClockResult::ok : ClockResult::damaged;
}

ClockResult writeControllerClock(unsigned char *buffer, const ClockTime &t)
{
    // Built before the line is taken, so buffer is overwritten even when the exchange then fails.
    clockFrame(buffer, t);
    ClockResult failed;
    if (!acquire(failed))
        return failed;
    const int s = sync(frameSync, frameAnswer);
    if (s != 0)
        return syncResult(s);
    // The whole frame goes out, the zeros after its checksum included.
    for (int i = 0; i < recordLength; ++i)
        rsout(buffer[i]);
    return rsin() == clockAck ? ClockResult::ok : ClockResult::damaged;
}
