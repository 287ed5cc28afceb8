/*
 * Keeps one replaceable clock behind an atomic pointer, where null means the system's own, so
 * installing a clock redirects every later reading and wait made through clock().
 */
#include "os/clock.h"

#include <time.h>

#include <atomic>

namespace os {

namespace {

class SystemClock : public Clock {
public:
    std::int64_t nowNs() override
    {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }

    int poll(pollfd *fds, nfds_t count, std::int64_t timeoutNs) override
    {
        if (timeoutNs < 0)
            return ::ppoll(fds, count, nullptr, nullptr);
        // Splits into whole seconds and the rest: 1500000000 ns gives 1 s and 500000000 ns,
        // keeping tv_nsec below the 1000000000 that ppoll requires.
        const timespec ts{time_t(timeoutNs / 1000000000), long(timeoutNs % 1000000000)};
        return ::ppoll(fds, count, &ts, nullptr);
    }
};

SystemClock systemOne;
std::atomic<Clock *> installed{nullptr};

} // namespace

std::int64_t Clock::wallNs()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

Clock &systemClock()
{
    return systemOne;
}

Clock &clock()
{
    Clock *c = installed.load(std::memory_order_acquire);
    return c ? *c : systemOne;
}

void setClock(Clock *c)
{
    installed.store(c, std::memory_order_release);
}

int pollMs(pollfd *fds, nfds_t count, int timeoutMs)
{
    return clock().poll(fds, count, timeoutMs < 0 ? -1 : std::int64_t(timeoutMs) * nsPerMs);
}

void sleepUntil(std::int64_t whenNs)
{
    // The clock is fetched once, so readings and waits of one sleep agree even if another is
    // installed meanwhile. What is left is worked out afresh after each poll.
    Clock &c = clock();
    for (std::int64_t left; (left = whenNs - c.nowNs()) > 0;)
        c.poll(nullptr, 0, left);
}

void sleepFor(std::int64_t ns)
{
    if (ns > 0)
        sleepUntil(clock().nowNs() + ns);
}

} // namespace os
