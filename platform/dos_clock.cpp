#include "platform/dos_clock.h"

#include <time.h>

namespace dos {

moment now()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm;
    localtime_r(&ts.tv_sec, &tm);
    moment m;
    m.d.da_year = tm.tm_year + 1900;
    m.d.da_mon = char(tm.tm_mon + 1);
    m.d.da_day = char(tm.tm_mday);
    m.t.ti_hour = static_cast<unsigned char>(tm.tm_hour);
    m.t.ti_min = static_cast<unsigned char>(tm.tm_min);
    m.t.ti_sec = static_cast<unsigned char>(tm.tm_sec > 59 ? 59 : tm.tm_sec);   // a leap second
    m.t.ti_hund = static_cast<unsigned char>(ts.tv_nsec / 10000000L);
    m.weekday = tm.tm_wday;
    return m;
}

} // namespace dos
