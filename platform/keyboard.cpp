#include "platform/keyboard.h"

namespace {

// The second half of an extended key, owed to the next getch().
int pendingScan = -1;

} // namespace

namespace dos {

int kbhit()
{
    if (pendingScan >= 0)
        return 1;
    return console().keyWaiting() ? 1 : 0;
}

int getch()
{
    if (pendingScan >= 0) {
        int scan = pendingScan;
        pendingScan = -1;
        return scan;
    }
    const Key key = console().readKey();
    if (key.charCode == 0)
        pendingScan = key.scanCode;
    return key.charCode;
}

Waited waitKeyOr(int fd, int timeoutMs)
{
    if (pendingScan >= 0)
        return Waited::key;
    return console().waitKeyOr(fd, timeoutMs);
}

} // namespace dos
