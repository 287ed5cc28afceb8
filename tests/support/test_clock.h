// A clock of the test's own for the program's waits. Its time stands still
// while the program works and moves only when the program would wait with
// nothing ready: then at once to the end of the wait, or to the next moment
// the test has something to do at. Its wall clock (the date and time of
// day) starts at the system's, on a whole second, and moves with it.
// Installed for as long as it lives.
//
// What the program waits on stays real: each wait first looks at the
// descriptors (a poll that does not wait), so a byte written on the other
// end of a pseudo-terminal ends it. Whatever plays that other end must do
// so in step with the clock (onWait, at), not on a thread of its own.
#ifndef TESTS_TEST_CLOCK_H
#define TESTS_TEST_CLOCK_H

#include "os/clock.h"

#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

class TestClock : public os::Clock {
public:
    static constexpr std::int64_t ms = os::nsPerMs;

    TestClock() : now_(start()), limit_(now_ + 7 * 24 * 3600 * 1000 * ms)
    {
        const std::int64_t second = 1000 * ms;
        wallOffset_ = os::systemClock().wallNs() / second * second - now_;
        os::setClock(this);
    }
    ~TestClock() override
    {
        os::setClock(nullptr);
        last() = now_;
    }
    TestClock(const TestClock &) = delete;
    TestClock &operator=(const TestClock &) = delete;

    std::int64_t nowNs() override { return now_; }
    std::int64_t wallNs() override { return now_ + wallOffset_; }
    // The wall clock reads wallNs now, and moves on from there.
    void setWallNs(std::int64_t wallNs) { wallOffset_ = wallNs - now_; }

    int poll(pollfd *fds, nfds_t count, std::int64_t timeoutNs) override
    {
        const std::int64_t deadline =
            timeoutNs < 0 ? std::numeric_limits<std::int64_t>::max() : now_ + timeoutNs;
        for (;;) {
            int r = ::poll(fds, count, 0);
            if (r != 0 || now_ >= deadline)
                return r;
            if (onWait && !inHook_) {
                const std::function<void()> peer = onWait;
                hook(peer);
                if ((r = ::poll(fds, count, 0)) != 0)
                    return r;
            }
            auto next = due_.begin();
            if (next != due_.end() && next->first <= deadline) {
                runDue(next);
                continue;
            }
            if (timeoutNs < 0)
                throw std::logic_error("test clock: a wait without a limit, and nothing will come");
            now_ = deadline;
            if (now_ > limit_)
                throw std::logic_error("test clock: the program has waited a week");
            return 0;
        }
    }

    // Runs action once the program waits at or past the moment whenNs (a
    // moment already past: at its next wait).
    void at(std::int64_t whenNs, std::function<void()> action) { due_.emplace(whenNs, std::move(action)); }
    void after(std::int64_t ns, std::function<void()> action) { at(now_ + ns, std::move(action)); }

    // A pause of the test's own: time moves on by ns, and what falls due
    // on the way runs at its moment.
    void advance(std::int64_t ns)
    {
        const std::int64_t to = now_ + ns;
        for (auto next = due_.begin(); next != due_.end() && next->first <= to; next = due_.begin())
            runDue(next);
        now_ = std::max(now_, to);
    }

    // Called whenever the program would wait with nothing ready, before the
    // time moves: the other end of a line, played in step with the program.
    std::function<void()> onWait;

private:
    // Each clock begins after every one before it, and well after the
    // system's time (the framework keeps the time of the last click), on a
    // whole second, so that waits the program rounds to milliseconds end
    // where they would on the system's clock.
    static std::int64_t &last()
    {
        static std::int64_t t = 0;
        return t;
    }
    static std::int64_t start()
    {
        const std::int64_t second = 1000 * ms;
        return (std::max(last(), os::systemClock().nowNs()) / second + 3600) * second;
    }

    void runDue(std::multimap<std::int64_t, std::function<void()>>::iterator next)
    {
        now_ = std::max(now_, next->first);
        std::function<void()> action = std::move(next->second);
        due_.erase(next);
        hook(action);
    }

    void hook(const std::function<void()> &f)
    {
        inHook_ = true;
        try {
            f();
        } catch (...) {
            inHook_ = false;
            throw;
        }
        inHook_ = false;
    }

    std::int64_t now_;
    std::int64_t limit_;
    std::int64_t wallOffset_ = 0;
    std::multimap<std::int64_t, std::function<void()>> due_;
    bool inHook_ = false;
};

#endif
