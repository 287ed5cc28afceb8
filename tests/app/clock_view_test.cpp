// The clock's text: padding of the day and the hour, midnight, the longest text.
#include "app/clock_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Gives the formatted text as a std::string, so that the size checks below count bytes. In code
// page 852 an accented letter is one byte, as in M\xA0rcius, so bytes and screen columns agree.
std::string text(int y, int mo, int d, int wd, int h, int mi, int s)
{
    char buf[70];
    TClockView::format(buf, sizeof buf, y, mo, d, wd, h, mi, s);
    return buf;
}

TEST(ClockText, FormatsDatePaddedDayAndHour)
{
    struct Case {
        int y, mo, d, wd, h, mi, s;
        const char *expected;   // code page 852 bytes
    } cases[] = {
        {1994, 3, 5, 6, 9, 7, 3, "1994.M\xA0rcius. 5 Szombat  9:07.03"},
        {1994, 3, 5, 6, 12, 7, 3, "1994.M\xA0rcius. 5 Szombat  12:07.03"},
        {2026, 12, 22, 2, 0, 0, 0, "2026.December.22 Kedd  0:00.00"},
        {2026, 4, 15, 1, 23, 59, 59, "2026.\x8Fprilis.15 H\x82tf\x93  23:59.59"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(c.y, c.mo, c.d, c.wd, c.h, c.mi, c.s), c.expected) << c.expected;
    EXPECT_EQ(text(1994, 3, 5, 6, 9, 7, 3).size(), 32u);
    // 2026. is 5 bytes, the month and its dot 11, the day and a space 3, Csütörtök 9, two spaces 2
    // and 10:00.00 8: 38 together.
    EXPECT_EQ(text(2026, 9, 24, 4, 10, 0, 0).size(), 38u); // September, Thursday: the longest
}

TEST(ClockText, OutOfRangeMonthOrDayStaysInBounds)
{
    std::string t = text(2026, 13, 1, 9, 1, 2, 3);
    EXPECT_NE(t.find('?'), std::string::npos);
}

} // namespace
