#ifndef PLATFORM_DOS_CLOCK_H
#define PLATFORM_DOS_CLOCK_H

// The DOS runtime's date and time, on the machine's local time.

#include <cstdint>

namespace dos {

struct date {
    int da_year;    // e.g. 2024
    char da_day;    // 1-31
    char da_mon;    // 1-12
};

struct time {
    unsigned char ti_min;
    unsigned char ti_hour;
    unsigned char ti_hund;   // hundredths of a second
    unsigned char ti_sec;
};

// The date, the weekday and the time from one reading of the clock. Read
// apart, around midnight they could belong to different days.
struct moment {
    date d;
    time t;
    int weekday;   // 0 = Sunday .. 6 = Saturday
};

// Now on the installed clock's wall clock (os::Clock::wallNs).
moment now();
// The moment a reading of that wall clock stands for.
moment at(std::int64_t wallNs);

} // namespace dos

#endif
