// What the controller answers: the clock reply and its box, the slot replies
// and the records rebuilt from them.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/derive.h"
#include "data/record.h"
#include "link/clock_box.h"
#include "link/clock_reply.h"
#include "link/slot_reply.h"
#include "codepage/cp852_literal.h"

using namespace rec;

namespace {

using Record = std::array<unsigned char, recordLength>;
using Reply = std::array<int, 8>;

// Both codes lie just above the byte range, so one int can hold either a received byte or a
// failure. Cut to a byte they would read as 0x00 and 0x01, which is why Reply holds ints.
constexpr int kBreak = 256;
constexpr int kTimeout = 257;

TEST(ClockReply, ChecksumDecidesAndTheBoxReadsTheDate)
{
    unsigned char clockBytes[7];
    // The order is minute, hour, day, month, century, year, weekday, then a checksum: the low byte
    // of the sum of the first seven. Here they add up to 0x118, so 0x18 passes. The numbers are
    // BCD: 0x14 is 14 hours, not 20.
    ASSERT_TRUE(readClockReply(clockBytes, Reply{0x30, 0x14, 0x21, 0x03, 0x19, 0x95, 0x02, 0x18}.data()));
    // Plain lines: the box that shows them centres them.
    EXPECT_EQ(clockBoxText(clockBytes), std::string("Adatok letöltve\n 1995.Március.21 Kedd\n14:30"_cp));

    // The same date with the checksum one too high, so nothing but the checksum can cause the
    // rejection.
    EXPECT_FALSE(readClockReply(clockBytes, Reply{0x30, 0x14, 0x21, 0x03, 0x19, 0x95, 0x02, 0x19}.data()));
}

TEST(ClockReply, ResultsThatAreNotBytesNeverPass)
{
    unsigned char clockBytes[7];
    // A key pressed during the reply: every result is the break code, whose
    // low bytes sum to 0.
    Reply allBreak;
    allBreak.fill(kBreak);
    EXPECT_FALSE(readClockReply(clockBytes, allBreak.data()));
    Reply allTimeout;
    // Seven low bytes of 1 sum to 7 against a checksum byte of 1, so this reply fails on the sum
    // as well. The break reply above is the one that needs the range check.
    allTimeout.fill(kTimeout);
    EXPECT_FALSE(readClockReply(clockBytes, allTimeout.data()));
}

TEST(ClockBox, SingleDigitHourPaddedMinuteZeroFilled)
{
    const unsigned char clockBytes[7] = {0x05, 0x09, 0x31, 0x12, 0x20, 0x24, 0x02};
    EXPECT_EQ(clockBoxText(clockBytes), std::string("Adatok letöltve\n 2024.December.31 Kedd\n 9:05"_cp));
}

TEST(ClockBox, NamesCarryTheirOwnBytes)
{
    // The casts matter where plain char is signed: 0x8F would otherwise compare as -113. The first
    // index counts from 0, so mhonap[3] is the fourth month.
    EXPECT_EQ(static_cast<unsigned char>(mhonap[3][0]), 0x8F);
    EXPECT_EQ(static_cast<unsigned char>(mhonap[9][3]), 0x95);
    EXPECT_EQ(static_cast<unsigned char>(mnap[1][4]), 0x93);
}

TEST(ClockBox, MonthOrWeekdayWithoutANameShowsItsByte)
{
    struct Case {
        unsigned char month, weekday;
        const char *line2;
    } cases[] = {
        {0x13, 0x02, " 2024.13.31 Kedd"},
        {0x00, 0x02, " 2024.00.31 Kedd"},
        {0x0A, 0x02, " 2024.0a.31 Kedd"},   // not BCD: no October by accident
        {0xFF, 0x02, " 2024.ff.31 Kedd"},
        {0x12, 0x07, " 2024.December.31 07"},
        {0x12, 0xFF, " 2024.December.31 ff"},
    };
    for (const Case &c : cases) {
        // Month and weekday vary while the other five bytes stay fixed, so a changed line can come
        // from those two alone.
        const unsigned char clockBytes[7] = {0x05, 0x09, 0x31, c.month, 0x20, 0x24, c.weekday};
        const std::string box = clockBoxText(clockBytes);
        // Cuts out the text between the first and the last line break, which relies on the box
        // having exactly three lines.
        const std::string line2 = box.substr(box.find('\n') + 1, box.rfind('\n') - box.find('\n') - 1);
        EXPECT_EQ(line2, c.line2) << int(c.month) << " " << int(c.weekday);
    }
}

TEST(ClockReply, MonthAndWeekdayIndices)
{
    EXPECT_EQ(monthIndex(0x01), 0);
    EXPECT_EQ(monthIndex(0x09), 8);
    EXPECT_EQ(monthIndex(0x10), 9);
    EXPECT_EQ(monthIndex(0x12), 11);
    // 0x0A and 0x0F have a low digit above 9; plain digit arithmetic would turn 0x0A into 10 and
    // so into October. 0x13, 0x20 and 0x99 are proper BCD but past 12, and 0x00 comes before the
    // first month.
    for (unsigned char bad : {0x00, 0x0A, 0x0F, 0x13, 0x20, 0x99, 0xFF})
        EXPECT_EQ(monthIndex(bad), -1) << int(bad);
    EXPECT_EQ(weekdayIndex(0), 0);
    EXPECT_EQ(weekdayIndex(6), 6);
    EXPECT_EQ(weekdayIndex(7), -1);
}

struct SlotCase {
    const char *name;
    int slot;
    Reply reply;
    SlotResult want;
    Record record;   // checked when the reply is not damaged
};

TEST(SlotReply, RecordsRebuiltFromReplies)
{
    // Times are minutes from the start of day 0, high byte first: 0x079E is 1950 = 1 * 1440 + 510,
    // so day 1, 8:30. In the fifth byte the high digit is the output and the low digit the repeat
    // count, so 0x53 is output 5, three times. An emptied slot has day 8, a 1 at index 8 and
    // zeroed controller bytes, whereas status 0 keeps those bytes as received.
    const SlotCase cases[] = {
        {"slot 3 read back", 3, {0x07, 0x9E, 0x09, 0xC9, 0x53, 0x00, 0x11, 0xDB}, SlotResult::ok,
         {0x03, 0x01, 0x08, 0x1E, 0x01, 0x11, 0x2D, 0x01, 0x03, 0x05, 0x07, 0x9E, 0x09, 0xC9, 0x53, 0x00, 0x11, 0xDB}},
        {"every day", 12, {0x01, 0x68, 0x05, 0x37, 0x21, 0x00, 0x09, 0xCF}, SlotResult::ok,
         {12, 0x07, 0x06, 0x00, 0x07, 0x16, 0x0F, 0x00, 0x01, 0x02, 0x01, 0x68, 0x05, 0x37, 0x21, 0x00, 0x09, 0xCF}},
        {"status 0: empty, count 0, controller bytes as received", 9, {0x00, 0x10, 0x00, 0x20, 0x31, 0x00, 0x00, 0x61},
         SlotResult::ok,
         {9, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10, 0x00, 0x20, 0x31, 0x00, 0x00, 0x61}},
        {"start 0x3E00 is day 11: empty slot", 4, {0x3E, 0x00, 0x00, 0x00, 0x11, 0x00, 0x01, 0x50},
         SlotResult::emptied, {4, 8, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"every day keeps a start of 0x3E00 as day 7", 5, {0x3E, 0x00, 0x00, 0x00, 0x11, 0x00, 0x09, 0x58},
         SlotResult::ok,
         {5, 7, 0x00, 0x20, 7, 0, 0, 0, 1, 1, 0x3E, 0x00, 0x00, 0x00, 0x11, 0x00, 0x09, 0x58}},
        {"negative end gives negative hours: empty slot", 6, {0x00, 0x00, 0xFF, 0xFF, 0x11, 0x00, 0x01, 0x10},
         SlotResult::emptied, {6, 8, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"count above 7: empty slot", 8, {0x00, 0x00, 0x00, 0x00, 0x18, 0x00, 0x01, 0x19},
         SlotResult::emptied, {8, 8, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const SlotCase &c : cases) {
        Record p;
        // The filler occurs in no expected record, so a byte that recordFromReply leaves unwritten
        // shows up in the comparison of whole records.
        p.fill(0xEE);
        EXPECT_EQ(recordFromReply(p.data(), c.slot, c.reply.data()), c.want) << c.name;
        EXPECT_EQ(p, c.record) << c.name;
    }
}

// Each rebuilt field at its limit is taken, one past it empties the slot.
TEST(SlotReply, PlausibleUpToEachLimitAndNotOnePast)
{
    struct Limit {
        const char *name;
        int field;
        unsigned char highest;
    };
    const Limit limits[] = {
        {"switch-on day", sbenap, 10},    {"switch-on hour", sbeora, 24},
        {"switch-on minute", sbeperc, 60}, {"switch-off day", skinap, 10},
        {"switch-off hour", skiora, 24},   {"switch-off minute", skiperc, 60},
        {"repeat count", sismetno, 7},
    };
    for (const Limit &l : limits) {
        // The other fields stay zero, which is plausible, so the field under test decides the
        // result. The limits are inclusive: hour 24 and minute 60 still pass.
        Record r{};
        r[l.field] = l.highest;
        EXPECT_TRUE(recordPlausible(r.data())) << l.name << " at " << int(l.highest);
        r[l.field] = static_cast<unsigned char>(l.highest + 1);
        EXPECT_FALSE(recordPlausible(r.data())) << l.name << " at " << l.highest + 1;
    }
}

TEST(SlotReply, DamagedReplies)
{
    const Reply damaged[] = {
        {0x07, 0x9E, 0x09, 0xC9, 0x53, 0x00, 0x11, 0xDC},                   // checksum off by one
        {kTimeout, kTimeout, kTimeout, kTimeout, kTimeout, kTimeout, kTimeout, kTimeout},
        {kBreak, kBreak, kBreak, kBreak, kBreak, kBreak, kBreak, kBreak},   // eight zero low bytes
        {0x07, 0x9E, 0x09, 0xC9, 0x53, 0x00, 0x11, 0xDB + 0x100},           // low byte right, not a byte
        {0x07, 0x9E, 0x09, 0xC9, 0x53, 0x00, kTimeout, 0xDB},
    };
    for (const Reply &r : damaged) {
        // Left unset because a damaged reply is judged by its result; the test expects nothing of
        // the record's contents.
        Record p;
        EXPECT_EQ(recordFromReply(p.data(), 3, r.data()), SlotResult::damaged) << r[0] << " " << r[7];
    }
}

TEST(SlotReply, TimedProgramKeepsItsSecondsThroughTheEditor)
{
    // Friday 12:00, timing 30 s, weekly x2, output 1, as the editor stores it.
    Record sent{20, 5, 12, 0, 5, 12, 0, 30 * 4 + 2, 2, 1};
    // Fills the eight controller bytes from sstart on, which the initialiser left at zero, from
    // the editor fields before them. It has to run before the reply is copied out.
    deriveControllerBytes(sent.data());

    Reply reply;
    // A slot reply has the same layout as the record's last eight bytes, checksum included, so the
    // derived bytes can stand in for the controller's answer.
    for (int i = 0; i < 8; ++i)
        reply[i] = sent[sstart + i];
    Record back;
    // Stops the test on failure, since back holds nothing worth comparing unless the reply was
    // accepted.
    ASSERT_EQ(recordFromReply(back.data(), 20, reply.data()), SlotResult::ok);
    EXPECT_EQ(back, sent);

    // Confirming it in the editor derives the same controller bytes again.
    Record confirmed = back;
    deriveControllerBytes(confirmed.data());
    EXPECT_EQ(confirmed, sent);
}

TEST(SlotReply, RequestBytes)
{
    // Slots count from 1, and the request is 0x80 plus the slot less one: slot 50 gives 0x80 +
    // 0x31 = 0xB1.
    EXPECT_EQ(slotRequest(1), 0x80);
    EXPECT_EQ(slotRequest(3), 0x82);
    EXPECT_EQ(slotRequest(50), 0xB1);
}

} // namespace
