/*
 * Maps one dos::now() reading onto the fields of a ClockTime.
 */
#include "link/pc_time.h"

#include "platform/dos_clock.h"

ClockTime pcTime()
{
    const dos::moment m = dos::now();
    return {m.d.da_year, m.d.da_mon, m.d.da_day, m.weekday, m.t.ti_hour, m.t.ti_min};
}
