/*
 * Converts between calendar dates and a plain count of seconds, and packs a date into the reply
 * bytes. controllerTime() adds the offset to the count and converts the sum back, so carries
 * across days, months and leap years need no code of their own. Both conversions count years from
 * March, which puts a leap day at the very end of its year.
 */
#include "sim_clock.h"

#include "bcd.h"

#include <cstdio>
#include <ctime>

namespace sim {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, int m, int d)
{
    // January and February belong to the year before, as its months 10 and 11.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0, 29 February gives (153 * 11 + 2) / 5 + 28 =
    // 365.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // Rounds down where C++ division rounds toward zero: -1 by 86400 gives -1, not 0, so civilAt()
    // gets a time of day that is never negative.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool leap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

const char *const weekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

}   // namespace

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : days[month - 1];
}

int CivilTime::weekday() const
{
    const std::int64_t d = daysFromCivil(year, month, day);
    // The second % 7 handles dates before 1970: d = -5 gives -1, then 6, a Saturday.
    return static_cast<int>(((d + 4) % 7 + 7) % 7);   // 1970-01-01 was a Thursday
}

std::string CivilTime::describe() const
{
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %s %02d:%02d", year, month, day,
                  weekdayNames[weekday()], hour, minute);
    return text;
}

std::int64_t secondsOf(const CivilTime &t)
{
    return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime civilAt(std::int64_t seconds)
{
    const std::int64_t days = floorDiv(seconds, 86400);
    const std::int64_t rest = seconds - days * 86400;
    // Inverse of daysFromCivil.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CivilTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the calendar year they were taken from.
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::int64_t hostLocalSeconds()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    CivilTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return secondsOf(t);
}

CivilTime controllerTime(std::int64_t offset)
{
    return civilAt(hostLocalSeconds() + offset);
}

ClockReply clockReply(const CivilTime &t)
{
    ClockReply r{};
    r[0] = toBcd(t.minute);
    r[1] = toBcd(t.hour);
    r[2] = toBcd(t.day);
    r[3] = toBcd(t.month);
    // The year is split in two bytes: 2024 gives 20 here and 24 in the next.
    r[4] = toBcd(t.year / 100 % 100);
    r[5] = toBcd(t.year % 100);
    r[6] = static_cast<std::uint8_t>(t.weekday());
    // A weekday is 0 to 6, a single digit, so its BCD form is the number itself.
    r[7] = sumOf(r.data(), r.data() + 7);
    // Computed last, because it reads the bytes filled in above.
    return r;
}

}   // namespace sim
