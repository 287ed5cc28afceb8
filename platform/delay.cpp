#include "platform/delay.h"

#include "platform/console.h"

#include <time.h>

#include <cerrno>

namespace dos {

void delay(unsigned ms)
{
    // A progress line drawn just before must be visible during the pause.
    console().showDrawn();
    timespec left{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

} // namespace dos
