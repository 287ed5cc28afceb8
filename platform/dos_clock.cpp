/*
 * Turns wall-clock nanoseconds into a local date and time with hundredths of a second and the
 * weekday.
 */
#include "platform/dos_clock.h"

#include "os/clock.h"

#include <time.h>

namespace dos {

moment now()
{
    return at(os::clock().wallNs());
}

moment at(std::int64_t wallNs)
{
    const std::int64_t second = 1000000000;
    std::int64_t s = wallNs / second, ns = wallNs % second;
    // Division rounds towards zero, so times before the epoch need a borrow: -1 ns becomes second
    // -1 with 999999999 ns, hence 99 hundredths.
    if (ns < 0) {
        --s;
        ns += second;
    }
    const time_t secs = time_t(s);
    struct tm tm;
    localtime_r(&secs, &tm);
    moment m;
    m.d.da_year = tm.tm_year + 1900;
    m.d.da_mon = char(tm.tm_mon + 1);
    m.d.da_day = char(tm.tm_mday);
    m.t.ti_hour = static_cast<unsigned char>(tm.tm_hour);
    m.t.ti_min = static_cast<unsigned char>(tm.tm_min);
    m.t.ti_sec = static_cast<unsigned char>(tm.tm_sec > 59 ? 59 : tm.tm_sec);   // a leap second
    m.t.ti_hund = static_cast<unsigned char>(ns / 10000000);
    m.weekday = tm.tm_wday;
    return m;
}

} // namespace dos
