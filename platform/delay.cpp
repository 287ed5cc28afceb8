#include "platform/delay.h"

#include "platform/console.h"

#include "os/clock.h"

namespace dos {

void delay(unsigned ms)
{
    // A progress line drawn just before must be visible during the pause.
    console().showDrawn();
    os::sleepFor(std::int64_t(ms) * os::nsPerMs);
}

} // namespace dos
