#ifndef OS_CLOCK_H
#define OS_CLOCK_H

// The time the program waits by. Every reading of the time that a wait is
// measured against, and every wait itself, goes through the clock installed
// here: the system's, unless a test puts one of its own in its place.

#include <poll.h>

#include <cstdint>

namespace os {

class Clock {
public:
    virtual ~Clock() = default;

    // Nanoseconds on a clock that never goes back; its zero means nothing.
    virtual std::int64_t nowNs() = 0;

    // poll(2) with the timeout in nanoseconds (negative: no limit); with no
    // descriptors a sleep. The result is poll's: the number of descriptors
    // ready, 0 when the time ran out, -1 with errno (EINTR for a signal,
    // after which the caller waits on for what is left).
    virtual int poll(pollfd *fds, nfds_t count, std::int64_t timeoutNs) = 0;

    // Nanoseconds since the epoch on the wall clock, the one the date and
    // time of day are read from. It may jump; waits are never measured on
    // it. The system's CLOCK_REALTIME unless a clock says otherwise.
    virtual std::int64_t wallNs();
};

// The clock installed.
Clock &clock();
// Installs c; nullptr puts the system's clock back. The caller keeps c
// alive while it is installed.
void setClock(Clock *c);
// CLOCK_MONOTONIC and ppoll(2).
Clock &systemClock();

inline constexpr std::int64_t nsPerMs = 1000000;

// On the installed clock: the time, and poll with the timeout in
// milliseconds as poll(2) takes it.
inline std::int64_t nowNs() { return clock().nowNs(); }
int pollMs(pollfd *fds, nfds_t count, int timeoutMs);
// Sleeps until the installed clock reads `whenNs` or later; a signal does
// not cut the sleep short.
void sleepUntil(std::int64_t whenNs);
void sleepFor(std::int64_t ns);

} // namespace os

#endif
