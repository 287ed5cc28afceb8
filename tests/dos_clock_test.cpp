// The DOS date and time calls follow the machine's local time zone.
#include "platform/dos_clock.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>

namespace {

// Sets a POSIX zone string for the whole process, then compares the DOS-style readings with the
// same instant worked out apart from the zone: UTC seconds plus a fixed offset, split by gmtime_r.
// SetUp switches TZ before the test body and TearDown puts back the former state, so later tests
// in this process see their own zone. A comparison counts only if the clock showed the same second
// before and after the readings.
class LocalZone : public ::testing::TestWithParam<std::pair<const char *, int>> {
protected:
    void SetUp() override
    {
        const char *tz = getenv("TZ");
        // The text is copied because the pointer from getenv may not survive the setenv below.
        saved = tz ? tz : "";
        hadTz = tz != nullptr;
        setenv("TZ", GetParam().first, 1);
        // The C library takes over a changed TZ at this call.
        tzset();
    }
    void TearDown() override
    {
        if (hadTz)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string saved;
    bool hadTz = false;
};

TEST_P(LocalZone, DateTimeAndWeekdayAreLocal)
{
    const int offsetHours = GetParam().second;
    for (int attempt = 0; attempt < 3; ++attempt) {
        time_t before = time(nullptr);
        dos::date d;
        dos::time t;
        dos::getdate(&d);
        dos::gettime(&t);
        int wd = dos::weekday();
        if (time(nullptr) != before)
            continue;   // a second boundary passed in between: look again
        // With offset 5, 20:00 UTC becomes 01:00 on the next day, so date and weekday can differ
        // from UTC too.
        time_t shifted = before + offsetHours * 3600;
        struct tm utc;
        gmtime_r(&shifted, &utc);
        EXPECT_EQ(d.da_year, utc.tm_year + 1900);
        EXPECT_EQ(d.da_mon, utc.tm_mon + 1);
        EXPECT_EQ(d.da_day, utc.tm_mday);
        EXPECT_EQ(t.ti_hour, utc.tm_hour);
        EXPECT_EQ(t.ti_min, utc.tm_min);
        EXPECT_EQ(t.ti_sec, utc.tm_sec);
        EXPECT_LT(t.ti_hund, 100);
        EXPECT_EQ(wd, utc.tm_wday);   // 0 = Sunday

        // All three from one reading.
        dos::moment m = dos::now();
        // Still measured against the first reading, so m, d and t belong to one second.
        if (time(nullptr) != before)
            continue;
        EXPECT_EQ(m.d.da_year, d.da_year);
        EXPECT_EQ(m.d.da_mon, d.da_mon);
        EXPECT_EQ(m.d.da_day, d.da_day);
        EXPECT_EQ(m.t.ti_hour, t.ti_hour);
        EXPECT_EQ(m.t.ti_min, t.ti_min);
        EXPECT_EQ(m.t.ti_sec, t.ti_sec);
        EXPECT_EQ(m.weekday, wd);
        return;
    }
    FAIL() << "clock kept crossing second boundaries";
}

// POSIX zone strings count west as positive: "X-5" is five hours east of UTC.
INSTANTIATE_TEST_SUITE_P(Zones, LocalZone,
                         ::testing::Values(std::make_pair("UTC0", 0), std::make_pair("EAST-5", 5),
                                           std::make_pair("WEST11", -11)));

} // namespace
