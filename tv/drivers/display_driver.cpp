#include "drivers/display_driver.h"

#include "os/clock.h"

namespace {

void (*endingHook)() = nullptr;

} // namespace

void setEndingHook(void (*hook)())
{
    endingHook = hook;
}

void runEndingHook()
{
    if (void (*hook)() = endingHook) {
        endingHook = nullptr;
        hook();
    }
}

bool TDisplayDriver::readEventOrFd(TEvent &ev, int timeoutMs, int fd, bool &fdReady)
{
    fdReady = false;
    if (readEvent(ev, 0))
        return true;
    // An interrupted wait reports nothing; the caller waits on for what is left.
    pollfd p{fd, POLLIN, 0};
    fdReady = os::pollMs(&p, 1, timeoutMs) > 0;
    return false;
}
