#include "platform/dos_clock.h"

#include <time.h>

namespace {

struct tm localNow(long *nanos = nullptr)
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm;
    localtime_r(&ts.tv_sec, &tm);
    if (nanos)
        *nanos = ts.tv_nsec;
    return tm;
}

} // namespace

namespace dos {

void getdate(date *d)
{
    struct tm tm = localNow();
    d->da_year = tm.tm_year + 1900;
    d->da_mon = char(tm.tm_mon + 1);
    d->da_day = char(tm.tm_mday);
}

void gettime(time *t)
{
    long nanos = 0;
    struct tm tm = localNow(&nanos);
    t->ti_hour = static_cast<unsigned char>(tm.tm_hour);
    t->ti_min = static_cast<unsigned char>(tm.tm_min);
    t->ti_sec = static_cast<unsigned char>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    t->ti_hund = static_cast<unsigned char>(nanos / 10000000L);
}

int weekday()
{
    return localNow().tm_wday;
}

} // namespace dos
