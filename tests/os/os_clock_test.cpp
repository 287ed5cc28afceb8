// The clock every wait goes by: the system's, and one installed in its place.
#include "os/clock.h"
#include "test_clock.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t alarms = 0;

void onAlarm(int)
{
    alarms = alarms + 1;
}

TEST(SystemClock, SleepEndsNoEarlierThanAskedThoughSignalsCutTheWaitsShort)
{
    struct sigaction sa{}, old{};
    sa.sa_handler = onAlarm;   // no SA_RESTART: every wait is interrupted
    sigemptyset(&sa.sa_mask);
    ASSERT_EQ(sigaction(SIGALRM, &sa, &old), 0);
    itimerval every{{0, 2000}, {0, 2000}}, off{};
    ASSERT_EQ(setitimer(ITIMER_REAL, &every, nullptr), 0);
    alarms = 0;
    const std::int64_t when = os::nowNs() + 40 * os::nsPerMs;
    os::sleepUntil(when);
    const std::int64_t woke = os::nowNs();
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &old, nullptr);
    EXPECT_GE(woke, when);
    EXPECT_GT(alarms, 0) << "no signal came during the sleep";
}

TEST(SystemClock, PollTellsAReadyDescriptorAndTheTimeGoesForward)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    pollfd fd{p[0], POLLIN, 0};
    EXPECT_EQ(os::pollMs(&fd, 1, 0), 0);
    ASSERT_EQ(write(p[1], "x", 1), 1);
    // No limit: a ready descriptor ends the wait.
    EXPECT_EQ(os::pollMs(&fd, 1, -1), 1);
    EXPECT_TRUE(fd.revents & POLLIN);
    const std::int64_t a = os::nowNs();
    EXPECT_GE(os::nowNs(), a);
    close(p[0]);
    close(p[1]);
}

TEST(InstalledClock, WaitsGoToTheInstalledOneUntilItIsTakenAway)
{
    {
        TestClock test;
        EXPECT_EQ(&os::clock(), &test);
        const std::int64_t t = os::nowNs();
        os::sleepFor(250 * os::nsPerMs);
        EXPECT_EQ(os::nowNs() - t, 250 * os::nsPerMs);
        // A descriptor that is ready ends a wait at once, a silent one at its end.
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        pollfd fd{p[0], POLLIN, 0};
        EXPECT_EQ(os::pollMs(&fd, 1, 100), 0);
        EXPECT_EQ(os::nowNs() - t, 350 * os::nsPerMs);
        test.after(20 * os::nsPerMs, [&] { (void)!write(p[1], "x", 1); });
        EXPECT_EQ(os::pollMs(&fd, 1, 100), 1);
        EXPECT_EQ(os::nowNs() - t, 370 * os::nsPerMs);
        close(p[0]);
        close(p[1]);
    }
    EXPECT_EQ(&os::clock(), &os::systemClock());
}

} // namespace
