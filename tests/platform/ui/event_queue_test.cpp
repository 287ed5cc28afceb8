// The input queue: keys the program only tested for stay waiting, the DOS
// two-step extended key, double clicks and mouse auto-repeat, on a clock of
// the test's own.
#include <tvision/tv.h>

#include "headless_driver.h"
#include "platform/delay.h"
#include "platform/keyboard.h"
#include "platform/ui/event_queue_console.h"
#include "test_clock.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

constexpr std::int64_t ms = TestClock::ms;

struct Queue : ::testing::Test {
    TestClock clock;
    THeadlessDriver *drv = new THeadlessDriver;
    ushort savedDoubleDelay = TEventQueue::doubleDelay;

    void SetUp() override
    {
        TScreen::setDriver(drv);
        TEventQueue::clear();
        useEventQueueConsole();
    }
    void TearDown() override
    {
        TEventQueue::doubleDelay = savedDoubleDelay;
        dos::setConsole(nullptr);
        // Let the next test start without buttons held.
        auto *release = new THeadlessDriver;
        release->mouse(evMouseUp, {0, 0}, 0xFF);
        TScreen::setDriver(release);
        TEventQueue::clear();
        TEventQueue::waitForInput(0);
        TEventQueue::clear();
        TScreen::setDriver(nullptr);
    }

    // What the program's event loop does: wait, then mouse first, then keys.
    TEvent next(int timeoutMs = 20)
    {
        TEventQueue::waitForInput(timeoutMs);
        TEvent ev{};
        ev.getMouseEvent();
        if (ev.what == evNothing)
            ev.getKeyEvent();
        return ev;
    }
};

TEST_F(Queue, KeyFoundByKeyWaitingStaysForTheEventLoop)
{
    drv->key('a').key('b');
    EXPECT_TRUE(TEventQueue::keyWaiting());
    EXPECT_TRUE(TEventQueue::keyWaiting());   // asking again takes nothing
    EXPECT_TRUE(dos::kbhit());
    TEvent ev = next();
    EXPECT_EQ(ev.what, evKeyDown);
    EXPECT_EQ(ev.keyDown.keyCode, 'a');
    EXPECT_EQ(next().keyDown.keyCode, 'b');
}

TEST_F(Queue, KeyWaitingLooksPastMouseEventsAndLeavesThemInOrder)
{
    drv->mouse(evMouseMove, {1, 1}, 0, meMouseMoved).key(kbEnter);
    // One look sees the move only; the next one finds the key behind it.
    EXPECT_FALSE(TEventQueue::keyWaiting());
    EXPECT_TRUE(TEventQueue::keyWaiting());
    EXPECT_EQ(next().what, evMouseMove);
    EXPECT_EQ(next().keyDown.keyCode, kbEnter);
}

TEST_F(Queue, ReadKeyTakesTheFirstKeyAndKeepsWhatCameBefore)
{
    drv->mouse(evMouseWheel, {2, 2}, 0, 0, mwDown).key(kbF2).key('z');
    TEvent key = TEventQueue::readKey();
    EXPECT_EQ(key.keyDown.keyCode, kbF2);
    EXPECT_EQ(next().what, evMouseWheel);
    EXPECT_EQ(next().keyDown.keyCode, 'z');
}

TEST_F(Queue, PutBackGoesToTheFront)
{
    drv->key('b');
    TEventQueue::keyWaiting();
    TEventQueue::putBack(THeadlessDriver::keyEvent('a'));
    EXPECT_EQ(next().keyDown.keyCode, 'a');
    EXPECT_EQ(next().keyDown.keyCode, 'b');
}

TEST_F(Queue, WaitForKeyOrDeviceLeavesEverythingQueued)
{
    int dev[2];
    ASSERT_EQ(pipe(dev), 0);
    drv->onExhausted = [] {};
    // A mouse event is no key: the wait runs on to its end, the event stays.
    drv->mouse(evMouseMove, {2, 2}, 0, meMouseMoved);
    const std::int64_t t = clock.nowNs();
    EXPECT_EQ(TEventQueue::waitForKeyOrFd(dev[0], 60), TEventQueue::kfTimeout);
    EXPECT_EQ(clock.nowNs() - t, 60 * ms);
    ASSERT_EQ(write(dev[1], "x", 1), 1);
    EXPECT_EQ(TEventQueue::waitForKeyOrFd(dev[0], 1000), TEventQueue::kfFd);
    drv->key('k');
    EXPECT_EQ(TEventQueue::waitForKeyOrFd(dev[0], 1000), TEventQueue::kfKey);
    EXPECT_EQ(next().what, evMouseMove);
    EXPECT_EQ(next().keyDown.keyCode, 'k');
    close(dev[0]);
    close(dev[1]);
}

TEST_F(Queue, GetchReturnsExtendedKeysInTwoSteps)
{
    drv->key(kbF1).key('A').key(kbAltX).key(0x8B);
    EXPECT_EQ(dos::getch(), 0);
    EXPECT_TRUE(dos::kbhit());   // the scan code is still owed
    EXPECT_EQ(dos::getch(), 0x3B);
    EXPECT_EQ(dos::getch(), 'A');
    EXPECT_EQ(dos::getch(), 0);
    EXPECT_EQ(dos::getch(), 0x2D);
    EXPECT_EQ(dos::getch(), 0x8B);   // a code page 852 letter comes as its byte
    EXPECT_THROW(dos::getch(), THeadlessExhausted);
}

TEST_F(Queue, KeysReadByGetchAreGoneForTheEventLoop)
{
    drv->key('x').key('y');
    EXPECT_EQ(dos::getch(), 'x');
    EXPECT_EQ(next().keyDown.keyCode, 'y');
}

TEST_F(Queue, SecondAndThirdPressAtTheSameCellAreDoubleAndTripleClicks)
{
    drv->click({5, 5}).click({5, 5}).click({5, 5}).click({6, 5});
    std::vector<ushort> downFlags;
    for (int i = 0; i < 8; ++i) {
        TEvent ev = next();
        if (ev.what == evMouseDown)
            downFlags.push_back(ev.mouse.eventFlags);
    }
    EXPECT_EQ(downFlags, (std::vector<ushort>{0, meDoubleClick, meTripleClick, 0}));
}

TEST_F(Queue, OtherButtonOrLatePressIsNoDoubleClick)
{
    TEventQueue::doubleDelay = 1;   // 55 ms
    drv->click({5, 5}).click({5, 5}, mbRightButton);
    drv->then([this] { clock.advance(56 * ms); });
    drv->click({5, 5}, mbRightButton);
    // Within the delay, the same button at the same cell is one.
    drv->then([this] { clock.advance(50 * ms); });
    drv->click({5, 5}, mbRightButton);
    std::vector<ushort> downFlags;
    for (int i = 0; i < 8; ++i) {
        TEvent ev = next();
        if (ev.what == evMouseDown)
            downFlags.push_back(ev.mouse.eventFlags);
    }
    EXPECT_EQ(downFlags, (std::vector<ushort>{0, 0, 0, meDoubleClick}));
}

TEST_F(Queue, HeldButtonRepeatsAsMouseAuto)
{
    drv->onExhausted = nullptr;   // then: no input, the driver just waits
    drv->mouse(evMouseDown, {3, 4}, mbLeftButton).mouse(evMouseMove, {4, 4}, mbLeftButton, meMouseMoved);
    const std::int64_t pressed = clock.nowNs();
    EXPECT_EQ(next().what, evMouseDown);
    EXPECT_EQ(next().what, evMouseMove);

    std::vector<std::int64_t> autos;
    TEvent last{};
    while (autos.size() < 3) {
        TEvent ev = next(100);
        if (ev.what == evMouseAuto) {
            autos.push_back(clock.nowNs());
            last = ev;
        }
        ASSERT_LT(clock.nowNs() - pressed, 3000 * ms);
    }
    // The first after the repeat delay of 8 ticks, then one each tick.
    EXPECT_EQ(autos[0] - pressed, 8 * 55 * ms);
    EXPECT_EQ(autos[1] - autos[0], 55 * ms);
    EXPECT_EQ(autos[2] - autos[1], 55 * ms);
    EXPECT_EQ(last.mouse.where, (TPoint{4, 4}));
    EXPECT_EQ(last.mouse.buttons, mbLeftButton);
    EXPECT_EQ(TEventQueue::lastButtons, mbLeftButton);

    // Released: no more repeats.
    drv->mouse(evMouseUp, {4, 4}, mbLeftButton);
    EXPECT_EQ(next().what, evMouseUp);
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(next(30).what, evMouseAuto);
}

TEST_F(Queue, WaitEndsAtTheWakeUpOrTheAutoRepeatWhicheverIsFirst)
{
    drv->onExhausted = nullptr;
    const std::int64_t t0 = clock.nowNs();
    // A later wake-up does not replace an earlier one; once come, it is gone.
    TEventQueue::wakeAt(t0 + 900 * ms);
    TEventQueue::wakeAt(t0 + 1500 * ms);
    EXPECT_EQ(next(-1).what, evNothing);
    EXPECT_EQ(clock.nowNs(), t0 + 900 * ms);
    TEventQueue::wakeAt(t0 + 1000 * ms + 300000);   // not on a millisecond: never ended before it
    EXPECT_EQ(next(-1).what, evNothing);
    EXPECT_EQ(clock.nowNs(), t0 + 1001 * ms);
    EXPECT_EQ(next(50).what, evNothing);
    EXPECT_EQ(clock.nowNs(), t0 + 1051 * ms);

    // A button held meanwhile repeats on time, the wake-up still comes.
    drv->mouse(evMouseDown, {3, 4}, mbLeftButton);
    EXPECT_EQ(next(-1).what, evMouseDown);
    const std::int64_t pressed = clock.nowNs();
    TEventQueue::wakeAt(pressed + 470 * ms);
    std::vector<std::int64_t> autos, quiet;
    while (clock.nowNs() < pressed + 600 * ms) {
        if (next(-1).what == evMouseAuto)
            autos.push_back(clock.nowNs() - pressed);
        else
            quiet.push_back(clock.nowNs() - pressed);
    }
    EXPECT_EQ(autos, (std::vector<std::int64_t>{440 * ms, 495 * ms, 550 * ms, 605 * ms}));
    EXPECT_EQ(quiet, (std::vector<std::int64_t>{470 * ms}));
}

TEST_F(Queue, WaitingAndDelayFlushTheScreenFirst)
{
    drv->key('k');
    int before = drv->flushCount();
    TEventQueue::waitForInput(20);
    EXPECT_EQ(drv->flushCount(), before + 1);
    TEventQueue::waitForInput(20);   // input is waiting: no wait, no flush
    EXPECT_EQ(drv->flushCount(), before + 1);
    const std::int64_t start = clock.nowNs();
    dos::delay(60);
    EXPECT_EQ(clock.nowNs() - start, 60 * ms);
    EXPECT_EQ(drv->flushCount(), before + 2);
}

} // namespace
