/*
 * Hands out the console set by setConsole, or a built-in one without keyboard or screen when the
 * pointer is null.
 */
#include "platform/console.h"

#include "os/clock.h"

#include <poll.h>

namespace dos {

namespace {

class NoConsole : public Console {
public:
    bool keyWaiting() override { return false; }
    Key readKey() override { return {0x1B, 0x01}; }
    Waited waitKeyOr(int fd, int timeoutMs) override
    {
        pollfd p{fd, POLLIN, 0};
        // A negative fd is no device: poll only sleeps.
        const int n = os::pollMs(&p, 1, timeoutMs > 0 ? timeoutMs : 0);
        // Hang-ups and errors count in n too, so they report the device; a failed or interrupted
        // poll reads as a timeout.
        return n > 0 && fd >= 0 ? Waited::device : Waited::timeout;
    }
    void showDrawn() override {}
};

NoConsole none;
Console *current = nullptr;

} // namespace

void setConsole(Console *c)
{
    current = c;
}

Console &console()
{
    return current ? *current : none;
}

} // namespace dos
