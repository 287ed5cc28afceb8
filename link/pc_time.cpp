#include "link/pc_time.h"

#include <time.h>

ora_adat pc_ideje()
{
    const time_t most = ::time(nullptr);
    struct tm tm;
    localtime_r(&most, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday, tm.tm_hour, tm.tm_min};
}
