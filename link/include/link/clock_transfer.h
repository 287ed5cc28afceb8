#ifndef LINK_CLOCK_TRANSFER_H
#define LINK_CLOCK_TRANSFER_H

#include "link/clock_frame.h"

// The two clock exchanges with the controller, on the serial driver.

enum class ClockResult {
    ok,            // read: the reply is in buffer[0..6]; set: acknowledged
    stopped,       // a key stopped the synchronisation; it is still waiting
    timeout,       // no answer to the synchronisation, or no line to send it on (rsUnusable)
    damaged,       // read: damaged reply; set: no acknowledgement
};

// Takes the line (rsAcquire), waits 50 ms, synchronises and takes the
// controller's clock reply into buffer[0..6] (minute, hour, day, month,
// century, year, weekday).
ClockResult readControllerClock(unsigned char *buffer);

// Builds the clock frame of t in the 18-byte buffer, takes the line,
// synchronises, sends it and waits for the acknowledgement.
ClockResult writeControllerClock(unsigned char *buffer, const ClockTime &t);

#endif
