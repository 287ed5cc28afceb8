// The DOS date and time follow the machine's local time zone.
#include "platform/dos_clock.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>

namespace {

class LocalZone : public ::testing::TestWithParam<std::pair<const char *, int>> {
protected:
    void SetUp() override
    {
        const char *tz = getenv("TZ");
        saved = tz ? tz : "";
        hadTz = tz != nullptr;
        setenv("TZ", GetParam().first, 1);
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
        const dos::moment m = dos::now();
        if (time(nullptr) != before)
            continue;   // a second boundary passed in between: look again
        time_t shifted = before + offsetHours * 3600;
        struct tm utc;
        gmtime_r(&shifted, &utc);
        EXPECT_EQ(m.d.da_year, utc.tm_year + 1900);
        EXPECT_EQ(m.d.da_mon, utc.tm_mon + 1);
        EXPECT_EQ(m.d.da_day, utc.tm_mday);
        EXPECT_EQ(m.t.ti_hour, utc.tm_hour);
        EXPECT_EQ(m.t.ti_min, utc.tm_min);
        EXPECT_EQ(m.t.ti_sec, utc.tm_sec);
        EXPECT_LT(m.t.ti_hund, 100);
        EXPECT_EQ(m.weekday, utc.tm_wday);   // 0 = Sunday
        return;
    }
    FAIL() << "clock kept crossing second boundaries";
}

// POSIX zone strings count west as positive: "X-5" is five hours east of UTC.
INSTANTIATE_TEST_SUITE_P(Zones, LocalZone,
                         ::testing::Values(std::make_pair("UTC0", 0), std::make_pair("EAST-5", 5),
                                           std::make_pair("WEST11", -11)));

} // namespace
