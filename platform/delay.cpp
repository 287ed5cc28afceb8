#include "platform/delay.h"

#include <tvision/system.h>

#include "os/clock.h"

namespace dos {

void delay(unsigned ms)
{
    // A progress line drawn just before must be visible during the pause.
    TScreen::flushScreen();
    os::sleepFor(std::int64_t(ms) * os::nsPerMs);
}

} // namespace dos
