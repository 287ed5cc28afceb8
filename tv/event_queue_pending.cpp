// Stand-in for the input queue until it lands.
#include <tvision/system.h>

#include "display_driver.h"

#include <deque>

ushort TEventQueue::doubleDelay = 8;
ushort TEventQueue::repeatDelay = 8;
Boolean TEventQueue::mouseEvents = True;
TPoint TEventQueue::lastMouse = {0, 0};
uchar TEventQueue::lastButtons = 0;

// Keys and mouse events share this queue in order of arrival, so whichever kind stands at the
// front holds back the other.
static std::deque<TEvent> fifo;

void TEventQueue::waitForInput(int timeoutMs)
{
    // Nothing is read while an event is queued, so a call waits only on an empty queue and adds at
    // most one event.
    if (!fifo.empty())
        return;
    TScreen::flushScreen();
    TEvent e;
    if (TScreen::driver().readEvent(e, timeoutMs))
        fifo.push_back(e);
}

static bool isMouse(const TEvent &e) { return e.what & evMouse; }

void TEventQueue::getMouseEvent(TEvent &ev)
{
    if (!fifo.empty() && isMouse(fifo.front())) { ev = fifo.front(); fifo.pop_front(); }
    else ev.what = evNothing;
}

void TEventQueue::getKeyEvent(TEvent &ev)
{
    if (!fifo.empty() && !isMouse(fifo.front())) { ev = fifo.front(); fifo.pop_front(); }
    else ev.what = evNothing;
}

Boolean TEventQueue::keyWaiting()
{
    TScreen::flushScreen();
    TEvent e;
    while (TScreen::driver().readEvent(e, 0)) fifo.push_back(e);
    // A key found here stays queued, along with the mouse events read on the way, for
    // getKeyEvent() or readKey() to take.
    for (auto &x : fifo) if (x.what == evKeyDown) return True;
    return False;
}

TEvent TEventQueue::readKey()
{
    for (;;) {
        // Takes the first key wherever it stands and leaves mouse events ahead of it in order. The
        // copy comes first because erase() invalidates the iterator.
        for (auto it = fifo.begin(); it != fifo.end(); ++it)
            if (it->what == evKeyDown) { TEvent e = *it; fifo.erase(it); return e; }
        TScreen::flushScreen();
        TEvent e;
        if (TScreen::driver().readEvent(e, -1)) fifo.push_back(e);
    }
}

void TEventQueue::putBack(const TEvent &ev) { fifo.push_front(ev); }
void TEventQueue::clear() { fifo.clear(); }
void TEvent::getMouseEvent() { TEventQueue::getMouseEvent(*this); }
void TEvent::getKeyEvent() { TEventQueue::getKeyEvent(*this); }
