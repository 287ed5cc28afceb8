#include "platform/keyboard.h"

#include <tvision/system.h>

namespace {

// The second half of an extended key, owed to the next getch().
int pendingScan = -1;

} // namespace

namespace dos {

int kbhit()
{
    if (pendingScan >= 0)
        return 1;
    return TEventQueue::keyWaiting() ? 1 : 0;
}

int getch()
{
    if (pendingScan >= 0) {
        int scan = pendingScan;
        pendingScan = -1;
        return scan;
    }
    TEvent key = TEventQueue::readKey();
    int ch = key.keyDown.charScan.charCode;
    if (ch == 0)
        pendingScan = key.keyDown.charScan.scanCode;
    return ch;
}

Waited waitkey_or(int fd, int timeoutMs)
{
    if (pendingScan >= 0)
        return Waited::key;
    switch (TEventQueue::waitForKeyOrFd(fd, timeoutMs)) {
    case TEventQueue::kfKey: return Waited::key;
    case TEventQueue::kfFd: return Waited::device;
    default: return Waited::timeout;
    }
}

} // namespace dos
