// A fixed moment of local time for the files named by when they were
// written: 2026-12-26 14:03:05 unless told otherwise.
#ifndef TESTS_LOCAL_MOMENT_H
#define TESTS_LOCAL_MOMENT_H

#include <ctime>

inline std::time_t localMoment(int sec = 5, int min = 3)
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 26;
    t.tm_hour = 14;
    t.tm_min = min;
    t.tm_sec = sec;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

#endif
