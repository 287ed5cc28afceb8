// The input queue: one FIFO of what the terminal driver delivered, shared by
// the event loop and the keyboard services (a key found by the keyboard test
// stays for whoever reads next). Double clicks and mouse auto-repeat are made
// here, from the times events arrive.

#include <tvision/system.h>

#include "drivers/display_driver.h"
#include "os/clock.h"

#include <cstring>
#include <vector>

ushort TEventQueue::doubleDelay = 8;
ushort TEventQueue::repeatDelay = 8;
Boolean TEventQueue::mouseEvents = True;
TPoint TEventQueue::lastMouse = {0, 0};
uchar TEventQueue::lastButtons = 0;

namespace {

const long tickMs = 55;
const long long noWake = -1;

// The installed clock's, so that double clicks and auto-repeat can be tested
// on a clock of the test's own.
long long nowMs()
{
    return os::nowNs() / os::nsPerMs;
}

bool isMouse(const TEvent &e)
{
    return (e.what & evMouse) != 0;
}

// A ring that grows when full and never shrinks, so a busy program allocates
// only while the backlog reaches a new high.
class Fifo {
public:
    Fifo() : ring_(32) {}
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    TEvent &at(std::size_t i) { return ring_[(head_ + i) % ring_.size()]; }
    TEvent &front() { return at(0); }

    void pushBack(const TEvent &e)
    {
        grow();
        ring_[(head_ + count_) % ring_.size()] = e;
        ++count_;
    }
    void pushFront(const TEvent &e)
    {
        grow();
        head_ = (head_ + ring_.size() - 1) % ring_.size();
        ring_[head_] = e;
        ++count_;
    }
    void popFront()
    {
        head_ = (head_ + 1) % ring_.size();
        --count_;
    }
    void removeAt(std::size_t i)
    {
        for (; i + 1 < count_; ++i)
            at(i) = at(i + 1);
        --count_;
    }
    void clear() { head_ = count_ = 0; }

private:
    void grow()
    {
        if (count_ < ring_.size())
            return;
        std::vector<TEvent> bigger(ring_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i)
            bigger[i] = at(i);
        ring_.swap(bigger);
        head_ = 0;
    }

    std::vector<TEvent> ring_;
    std::size_t head_ = 0, count_ = 0;
};

struct QueueState {
    Fifo fifo;
    uchar held = 0;             // buttons down, as the driver reported them
    long long nextAuto = 0;     // when the next evMouseAuto is due while held
    long long lastDown = -1'000'000;
    uchar lastDownButtons = 0;
    TPoint lastDownWhere{-1, -1};
    int clicks = 0;
    long long wakeNs = noWake;  // the wake-up asked for, on os::nowNs()
};

QueueState &state()
{
    static QueueState s;
    return s;
}

// Takes an event from the driver: mouse bookkeeping, then into the FIFO.
void accept(TEvent ev)
{
    QueueState &s = state();
    if (isMouse(ev)) {
        long long now = nowMs();
        TEventQueue::lastMouse = ev.mouse.where;
        switch (ev.what) {
        case evMouseDown:
            if (ev.mouse.buttons == s.lastDownButtons && ev.mouse.where == s.lastDownWhere &&
                now - s.lastDown <= long(TEventQueue::doubleDelay) * tickMs && s.clicks < 3)
                ++s.clicks;
            else
                s.clicks = 1;
            if (s.clicks == 2)
                ev.mouse.eventFlags |= meDoubleClick;
            else if (s.clicks == 3)
                ev.mouse.eventFlags |= meTripleClick;
            s.lastDown = now;
            s.lastDownButtons = ev.mouse.buttons;
            s.lastDownWhere = ev.mouse.where;
            s.held = ev.mouse.buttons;
            s.nextAuto = now + long(TEventQueue::repeatDelay) * tickMs;
            break;
        case evMouseUp:
            s.held &= uchar(~ev.mouse.buttons);
            break;
        case evMouseMove:
            if (ev.mouse.buttons)
                s.held = ev.mouse.buttons;
            break;
        default:
            break;
        }
        TEventQueue::lastButtons = s.held;
    }
    s.fifo.pushBack(ev);
}

// Reads what the driver has at once. The driver may hand out one event per
// call and then report nothing (the test driver does), so a single pass of
// "read until nothing" is what "everything readable" means.
void drain(TDisplayDriver &d)
{
    TEvent ev;
    std::memset(&ev, 0, sizeof ev);
    while (d.readEvent(ev, 0))
        accept(ev);
}

bool keyInFifo()
{
    Fifo &f = state().fifo;
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f.at(i).what == evKeyDown)
            return true;
    return false;
}

void pushAuto()
{
    QueueState &s = state();
    TEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.what = evMouseAuto;
    ev.mouse.where = TEventQueue::lastMouse;
    ev.mouse.buttons = s.held;
    s.fifo.pushBack(ev);
    s.nextAuto = nowMs() + tickMs;
}

// Milliseconds from now until the wake-up asked for, rounded up so that the
// wait never ends before it; -1 when none was asked for.
int msToWake()
{
    const long long at = state().wakeNs;
    if (at == noWake)
        return -1;
    const long long left = at - os::nowNs();
    if (left <= 0)
        return 0;
    const long long msLeft = (left + os::nsPerMs - 1) / os::nsPerMs;
    return msLeft > 0x7FFFFFFF ? 0x7FFFFFFF : int(msLeft);
}

// The shorter of two waits in milliseconds, -1 meaning no limit.
int sooner(int a, int b)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return a < b ? a : b;
}

} // namespace

void TEventQueue::waitForInput(int timeoutMs)
{
    QueueState &s = state();
    if (!s.fifo.empty())
        return;
    TScreen::flushScreen();
    TDisplayDriver &d = TScreen::driver();
    int wait = sooner(timeoutMs, msToWake());
    if (s.held) {
        long long due = s.nextAuto - nowMs();
        if (due <= 0) {
            pushAuto();
            return;
        }
        wait = sooner(wait, int(due));
    }
    TEvent ev;
    std::memset(&ev, 0, sizeof ev);
    const bool got = d.readEvent(ev, wait);
    if (s.wakeNs != noWake && os::nowNs() >= s.wakeNs)
        s.wakeNs = noWake;   // come: whoever asked asks again from idle()
    if (got) {
        // One event per wait: the rest stays in the driver in order, and a
        // scripted driver's later steps run only once this one was handled.
        accept(ev);
        return;
    }
    if (s.held && nowMs() >= s.nextAuto)
        pushAuto();
}

void TEventQueue::wakeAt(long long whenNs)
{
    QueueState &s = state();
    if (s.wakeNs == noWake || whenNs < s.wakeNs)
        s.wakeNs = whenNs;
}

void TEventQueue::getMouseEvent(TEvent &ev)
{
    Fifo &f = state().fifo;
    if (!f.empty() && isMouse(f.front())) {
        ev = f.front();
        f.popFront();
    } else {
        ev.what = evNothing;
    }
}

void TEventQueue::getKeyEvent(TEvent &ev)
{
    Fifo &f = state().fifo;
    if (!f.empty() && !isMouse(f.front())) {
        ev = f.front();
        f.popFront();
    } else {
        ev.what = evNothing;
    }
}

Boolean TEventQueue::keyWaiting()
{
    TScreen::flushScreen();
    if (keyInFifo())
        return True;
    drain(TScreen::driver());
    return keyInFifo();
}

TEventQueue::KeyOrFd TEventQueue::waitForKeyOrFd(int fd, int timeoutMs)
{
    TScreen::flushScreen();
    TDisplayDriver &d = TScreen::driver();
    const long long deadline = nowMs() + (timeoutMs > 0 ? timeoutMs : 0);
    for (;;) {
        if (keyInFifo())
            return kfKey;
        long long left = deadline - nowMs();
        TEvent ev;
        std::memset(&ev, 0, sizeof ev);
        bool ready = false;
        if (d.readEventOrFd(ev, int(left > 0 ? left : 0), fd, ready)) {
            // Mouse events wait in the queue for the event loop, as keys do.
            accept(ev);
            continue;
        }
        if (ready)
            return kfFd;
        if (nowMs() >= deadline)
            return kfTimeout;
    }
}

TEvent TEventQueue::readKey()
{
    TScreen::flushScreen();
    Fifo &f = state().fifo;
    TDisplayDriver &d = TScreen::driver();
    for (;;) {
        for (std::size_t i = 0; i < f.size(); ++i)
            if (f.at(i).what == evKeyDown) {
                TEvent key = f.at(i);
                f.removeAt(i);
                return key;
            }
        TEvent ev;
        std::memset(&ev, 0, sizeof ev);
        if (d.readEvent(ev, -1))
            accept(ev);
    }
}

void TEventQueue::putBack(const TEvent &ev)
{
    state().fifo.pushFront(ev);
}

void TEventQueue::clear()
{
    state().fifo.clear();
    state().wakeNs = noWake;
}

void TEvent::getMouseEvent()
{
    TEventQueue::getMouseEvent(*this);
}

void TEvent::getKeyEvent()
{
    TEventQueue::getKeyEvent(*this);
}
