// The program at rest sleeps until the clock's next second: how often it
// waits, for how long, and that the clock still shows every second; and
// idle() runs straight after the events, without waiting for a wake-up.
#define Uses_TApplication
#include <tvision/tv.h>

#include "app/clock_view.h"
#include "headless_app.h"
#include "platform/dos_clock.h"
#include "program_fixture.h"
#include "test_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t ms = TestClock::ms;
constexpr std::int64_t second = 1000 * ms;

// Counts the waits that may sleep (a look without waiting is no wake-up),
// with the wall clock's place in its second at the end of each.
class CountingClock : public TestClock {
public:
    int poll(pollfd *fds, nfds_t count, std::int64_t timeoutNs) override
    {
        const int r = TestClock::poll(fds, count, timeoutNs);
        if (timeoutNs != 0) {
            ++waits;
            endsIntoSecond.push_back(wallNs() % second);
        }
        return r;
    }
    int waits = 0;
    std::vector<std::int64_t> endsIntoSecond;
};

// The clock's text for the wall clock's time now, as the view shows it.
std::string clockTextNow(os::Clock &c)
{
    const dos::moment m = dos::at(c.wallNs());
    char t[70];
    TClockView::format(t, sizeof t, m.d.da_year, m.d.da_mon, m.d.da_day, m.weekday, m.t.ti_hour, m.t.ti_min,
                       m.t.ti_sec);
    return t;
}

class QuietIdle : public ProgramTest {
protected:
    CountingClock clock;
};

TEST_F(QuietIdle, AtRestTheProgramWakesOnceASecondForTheClock)
{
    // Mid-second, so that the first wait is the rest of this one.
    clock.setWallNs(clock.wallNs() + 437 * ms);
    const int restSeconds = 30;
    std::int64_t t0 = 0;
    int waits0 = 0;
    std::size_t ends0 = 0;
    std::vector<std::string> shown, expected;
    start();
    d->then([&] {
        t0 = clock.nowNs();
        waits0 = clock.waits;
        ends0 = clock.endsIntoSecond.size();
        // The program at rest: every time it waits, the screen is looked at;
        // nothing is typed until the time is up.
        d->onExhausted = [&] {
            shown.push_back(row(0, 40, 40));
            expected.push_back(clockTextNow(clock));
            if (clock.nowNs() - t0 >= restSeconds * second)
                d->key(kbF10);
        };
    });
    EXPECT_EQ(run(), 0);

    const int waits = clock.waits - waits0;
    EXPECT_LE(waits, 2 * restSeconds) << "wake-ups in " << restSeconds << " s at rest";
    EXPECT_GE(waits, restSeconds);
    // Each wait ends just after a second turned, when the clock's text changes.
    for (std::size_t i = ends0; i < clock.endsIntoSecond.size(); ++i) {
        EXPECT_GE(clock.endsIntoSecond[i], 0);
        EXPECT_LT(clock.endsIntoSecond[i], 5 * ms) << "wait " << i - ends0;
    }
    // And at every wait the clock shows the time it is, right-aligned.
    ASSERT_GE(shown.size(), std::size_t(restSeconds));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::string &want = expected[i];
        EXPECT_NE(shown[i].find(want.substr(want.size() - 8)), std::string::npos)
            << "at wait " << i << ": " << shown[i];
    }
}

// A TApplication that counts its idle() calls.
class CountingIdleApp : public TestApp {
public:
    CountingIdleApp()
        : TProgInit(&TApplication::initStatusLine, &TApplication::initMenuBar, &TApplication::initDeskTop)
    {
    }
    void idle() override
    {
        TestApp::idle();
        ++idles;
    }
    int idles = 0;
};

class IdleRounds : public HeadlessApp {
protected:
    TApplication *createApp() override { return new CountingIdleApp; }
    CountingIdleApp &counted() { return *static_cast<CountingIdleApp *>(app); }
    TestClock clock;
};

TEST_F(IdleRounds, IdleFollowsTheEventsAtOnceThenTheWaitLastsUntilTheWakeUp)
{
    drv->onExhausted = nullptr;   // no input: the driver waits as long as asked
    drv->key('a');
    TEventQueue::wakeAt(clock.nowNs() + 700 * ms);
    const std::int64_t t0 = clock.nowNs();
    TEvent e{};

    app->getEvent(e);
    EXPECT_EQ(e.what, evKeyDown);
    EXPECT_EQ(counted().idles, 0);

    // Straight after the key: a look, idle(), and no time passed.
    app->getEvent(e);
    EXPECT_EQ(e.what, evNothing);
    EXPECT_EQ(counted().idles, 1);
    EXPECT_EQ(clock.nowNs(), t0);

    // Then nothing until the wake-up asked for.
    app->getEvent(e);
    EXPECT_EQ(e.what, evNothing);
    EXPECT_EQ(counted().idles, 2);
    EXPECT_EQ(clock.nowNs(), t0 + 700 * ms);
}

TEST_F(IdleRounds, EventAvailLooksWithoutWaiting)
{
    drv->onExhausted = nullptr;
    TEvent e{};
    app->getEvent(e);   // the look after start-up: idle() has run
    const std::int64_t t0 = clock.nowNs();
    EXPECT_FALSE(app->eventAvail());
    EXPECT_EQ(clock.nowNs(), t0);
    drv->key('k');
    EXPECT_TRUE(app->eventAvail());
    app->getEvent(e);
    EXPECT_EQ(e.keyDown.keyCode, 'k');
}

} // namespace
