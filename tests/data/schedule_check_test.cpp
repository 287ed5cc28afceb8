// The check of 50 slots: what it finds, as findings.
#include <gtest/gtest.h>

#include <vector>

#include "data/schedule_check.h"
#include "schedule_fixtures.h"

using namespace rec;

namespace {

// Changes the slot number in its own copy and leaves every other byte, so a damaged record stays
// damaged in its new slot.
Record moved(Record r, int slot)
{
    r[sno] = static_cast<unsigned char>(slot);
    return r;
}

TEST(ScheduleCheck, ExamplesOfTheListOverlapTwiceAndOneDrivesNothing)
{
    const std::vector<Finding> f = checkSchedule(examples().r);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].kind, FindingKind::doesNothing);
    EXPECT_EQ(f[0].slots, std::vector<int>{9});
    EXPECT_TRUE(f[0].noOutput);
    EXPECT_FALSE(f[0].noDuration);
    EXPECT_EQ(f[1].kind, FindingKind::overlap);
    EXPECT_EQ(f[1].slots, (std::vector<int>{3, 45}));
    EXPECT_EQ(f[1].output, 3);
    ASSERT_EQ(f[1].parts.size(), 1u);
    // Times are seconds from the start of a week in which Wednesday is day 3. The shared part runs
    // from 14:20 to 16:00, the earlier of the two switch-off times, 17:45 for slot 3 and 16:00 for
    // slot 45.
    const int wednesday = 3 * daySeconds;
    EXPECT_EQ(f[1].parts[0].start, wednesday + 14 * 3600 + 20 * 60);
    EXPECT_EQ(f[1].parts[0].end, wednesday + 16 * 3600);
    EXPECT_EQ(f[1].parts[0].firstOff, wednesday + 17 * 3600 + 45 * 60);
    EXPECT_EQ(f[1].parts[0].secondOff, wednesday + 16 * 3600);
    EXPECT_EQ(f[2].slots, (std::vector<int>{7, 45}));
    EXPECT_EQ(f[2].output, 2);
}

TEST(ScheduleCheck, RecordsLeftOutOfThePictureAreNotJudgedAsPrograms)
{
    // Identical damaged programs, and a damaged one over a good one: only
    // the damage is reported.
    const Record bad = edited(example45(), scrc, 0);
    // Intact, slots 3 and 45 overlap, as the test above shows. With slot 45 damaged, no overlap
    // may be reported.
    Slots s{example3(), moved(bad, 44), bad};
    const std::vector<Finding> f = checkSchedule(s.r);
    ASSERT_EQ(f.size(), 2u);
    for (const Finding &x : f)
        EXPECT_EQ(x.kind, FindingKind::controllerMismatch);
    EXPECT_EQ(f[0].slots, std::vector<int>{44});
    EXPECT_EQ(f[1].slots, std::vector<int>{45});
}

} // namespace
