// The programs as time: the range table's verdict on a record, and the
// spans of the week each program keeps its outputs on.
#include <gtest/gtest.h>

#include <vector>

#include "data/program_time.h"
#include "data/valid_ranges.h"
#include "program_records.h"

using namespace rec;

namespace {

// Checks how an 18-byte record turns into seconds counted from Sunday 00:00. A record is first
// judged by its ranges and controller bytes, and only one judged drawn gets spans and outputs.
// Spans run from start up to but not including end; a start lies inside the week, while an end may
// lie past it. Test records come from program(), which derives the controller bytes, or from
// edited(), which changes one byte and leaves the derived ones as they were, so the order of the
// two decides which verdict a case provokes.
constexpr int D = daySeconds;
constexpr int H = 3600;
constexpr int M = 60;

// Monday 08:30 as D + 8 * H + 30 * M, and so on.
constexpr int at(int day, int hour, int minute) { return day * D + hour * H + minute * M; }

// The checksum made right again after the controller bytes were changed.
Record withChecksum(Record r)
{
    unsigned sum = 0;
    // The sum leaves out the checksum byte itself and keeps the low eight bits. The controller
    // bytes of example 3 add up to 475, which is 0x1DB, so 0xDB is stored.
    for (int i = sstart; i < scrc; ++i)
        sum += r[std::size_t(i)];
    r[scrc] = static_cast<unsigned char>(sum);
    return r;
}

std::vector<std::pair<int, int>> spansOf(const ProgramTime &p)
{
    // Pairs can be compared as whole vectors, and a failed test prints both numbers of each.
    std::vector<std::pair<int, int>> v;
    for (const WeekSpan &s : p.spans)
        v.push_back({s.start, s.end});
    return v;
}

TEST(ProgramTime, ExamplesOfTheList)
{
    struct {
        Record r;
        unsigned outputs;
        int timing;
        std::vector<std::pair<int, int>> spans;
    } cases[] = {
        // Monday 08:30-17:45, daily, three days.
        {example3(), 5, 0, {{at(1, 8, 30), at(1, 17, 45)}, {at(2, 8, 30), at(2, 17, 45)}, {at(3, 8, 30), at(3, 17, 45)}}},
        // Every day 06:00-22:15.
        {example7(), 2, 0, {{at(0, 6, 0), at(0, 22, 15)}, {at(1, 6, 0), at(1, 22, 15)}, {at(2, 6, 0), at(2, 22, 15)},
                          {at(3, 6, 0), at(3, 22, 15)}, {at(4, 6, 0), at(4, 22, 15)}, {at(5, 6, 0), at(5, 22, 15)},
                          {at(6, 6, 0), at(6, 22, 15)}}},
        // Saturday 23:00 to Sunday 01:30: one span past the week's end.
        {example12(), 7, 0, {{at(6, 23, 0), at(7, 1, 30)}}},
        // Friday 12:00, 30 seconds.
        {example20(), 1, 30, {{at(5, 12, 0), at(5, 12, 0) + 30}}},
        // Thursday 09:05 to Friday 07:00, no output: spans all the same.
        {example9(), 0, 0, {{at(4, 9, 5), at(5, 7, 0)}}},
        {example45(), 6, 0, {{at(3, 14, 20), at(3, 16, 0)}}},
    };
    for (auto &c : cases) {
        // The record's own number is passed as its slot, because a number that does not match the
        // slot is a range fault and would leave the spans empty.
        const ProgramTime p = programTime(c.r.data(), c.r[sno]);
        SCOPED_TRACE(int(c.r[sno]));
        EXPECT_EQ(p.verdict, SpanVerdict::drawn);
        EXPECT_EQ(p.slot, c.r[sno]);
        EXPECT_EQ(p.outputs, c.outputs);
        EXPECT_EQ(p.timingSeconds, c.timing);
        EXPECT_EQ(spansOf(p), c.spans);
        // Output k is bit k - 1. Example 3 has outputs 5, binary 101, so it drives 1 and 3 but not
        // 2.
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(p.drives(k), bool(c.outputs & (1u << (k - 1)))) << k;
    }
}

// Spans come sorted by start, not in the order of the repetitions: six days from Friday give
// Sunday to Wednesday first, then Friday and Saturday. Spans that touch are joined, so three days
// of Monday 08:00 to Tuesday 08:00 become one span up to Thursday 08:00. Weekly repetition adds
// nothing, as its repeats fall into later weeks.
TEST(ProgramTime, HowEachKindOfProgramReadsAsTime)
{
    // Added to a switch-off moment that comes before the switch-on. Tuesday 10:00 to Tuesday 09:00
    // then lasts 604800 - 3600 seconds, which is 167 hours.
    const int W = weekSeconds;
    struct {
        const char *name;
        Record r;
        std::vector<std::pair<int, int>> spans;
    } cases[] = {
        {"switch-off day earlier in the week wraps", program(1, 5, 22, 0, 1, 6, 0, 0, 1, 1),
         {{at(5, 22, 0), W + at(1, 6, 0)}}},
        {"switch-off before switch-on on the same day: almost a week", program(1, 2, 10, 0, 2, 9, 0, 0, 1, 1),
         {{at(2, 10, 0), W + at(2, 9, 0)}}},
        {"every day across midnight", program(1, 7, 23, 0, 7, 1, 30, 0, 1, 1),
         {{at(0, 23, 0), at(1, 1, 30)}, {at(1, 23, 0), at(2, 1, 30)}, {at(2, 23, 0), at(3, 1, 30)},
          {at(3, 23, 0), at(4, 1, 30)}, {at(4, 23, 0), at(5, 1, 30)}, {at(5, 23, 0), at(6, 1, 30)},
          {at(6, 23, 0), W + at(0, 1, 30)}}},
        {"daily six days from Friday wraps to Sunday", program(1, 5, 20, 0, 5, 23, 0, 1, 6, 1),
         {{at(0, 20, 0), at(0, 23, 0)}, {at(1, 20, 0), at(1, 23, 0)}, {at(2, 20, 0), at(2, 23, 0)},
          {at(3, 20, 0), at(3, 23, 0)}, {at(5, 20, 0), at(5, 23, 0)}, {at(6, 20, 0), at(6, 23, 0)}}},
        {"daily days that touch are one span", program(1, 1, 8, 0, 2, 8, 0, 1, 3, 1), {{at(1, 8, 0), at(4, 8, 0)}}},
        {"daily repetition of a timing", program(1, 6, 23, 59, 6, 23, 59, 40 * 4 + 1, 2, 1),
         {{at(0, 23, 59), at(0, 23, 59) + 40}, {at(6, 23, 59), at(6, 23, 59) + 40}}},
        {"weekly one week: once", program(1, 3, 8, 0, 3, 9, 0, 2, 1, 1), {{at(3, 8, 0), at(3, 9, 0)}}},
        {"weekly three weeks: once", program(1, 3, 8, 0, 3, 9, 0, 2, 3, 1), {{at(3, 8, 0), at(3, 9, 0)}}},
        {"every week: once", program(1, 3, 8, 0, 3, 9, 0, 2, 4, 1), {{at(3, 8, 0), at(3, 9, 0)}}},
        {"every day repeats daily already", program(1, 7, 8, 0, 7, 9, 0, 1, 3, 1),
         {{at(0, 8, 0), at(0, 9, 0)}, {at(1, 8, 0), at(1, 9, 0)}, {at(2, 8, 0), at(2, 9, 0)},
          {at(3, 8, 0), at(3, 9, 0)}, {at(4, 8, 0), at(4, 9, 0)}, {at(5, 8, 0), at(5, 9, 0)},
          {at(6, 8, 0), at(6, 9, 0)}}},
        {"every day with timing pulses each day", program(1, 7, 12, 0, 7, 12, 0, 5 * 4, 1, 1),
         {{at(0, 12, 0), at(0, 12, 0) + 5}, {at(1, 12, 0), at(1, 12, 0) + 5}, {at(2, 12, 0), at(2, 12, 0) + 5},
          {at(3, 12, 0), at(3, 12, 0) + 5}, {at(4, 12, 0), at(4, 12, 0) + 5}, {at(5, 12, 0), at(5, 12, 0) + 5},
          {at(6, 12, 0), at(6, 12, 0) + 5}}},
        {"equal moments without timing: never on", program(1, 4, 10, 0, 4, 10, 0, 0, 1, 1), {}},
        {"every day, equal times, no timing: never on", program(1, 7, 10, 0, 7, 10, 0, 0, 1, 1), {}},
        {"daily days that cover the week: on all week", program(1, 1, 0, 0, 0, 23, 0, 1, 2, 1), {{0, W}}},
    };
    for (auto &c : cases) {
        const ProgramTime p = programTime(c.r.data(), 1);
        // Drawn does not promise a span: equal moments without timing pass every check and still
        // give an empty list.
        EXPECT_EQ(p.verdict, SpanVerdict::drawn) << c.name;
        EXPECT_EQ(spansOf(p), c.spans) << c.name;
    }
}

// The order of the checks matters. An empty slot needs only its right number, whatever its other
// bytes hold. Ranges come before controller bytes, so example 3 with a timing put in by hand is
// outOfRange although its controller bytes were not derived again. STATUS_RUN may differ from the
// derived status, but the checksum must still cover it.
TEST(ProgramTime, VerdictOfRecordsLeftOut)
{
    // Example 20 has a timing of 30 seconds. Overwriting its repeat byte with 2 keeps the weekly
    // type in the low two bits and clears the seconds above them, while the controller bytes still
    // carry the timing.
    const Record timed = example20();
    struct {
        const char *name;
        Record r;
        int slot;
        SpanVerdict want;
    } cases[] = {
        {"default empty slot", blankSlot(4), 4, SpanVerdict::empty},
        {"empty slot as the editor derives it", program(4, 8, 0, 0, 0, 0, 0, 0, 1, 0), 4, SpanVerdict::empty},
        {"empty slot with any other bytes", edited(edited(blankSlot(4), skiora, 99), skapcs, 0xFF), 4, SpanVerdict::empty},
        {"empty slot in the wrong place", blankSlot(4), 5, SpanVerdict::outOfRange},
        {"program in the wrong place", example3(), 4, SpanVerdict::outOfRange},
        {"day 9", program(4, 9, 8, 0, 1, 9, 0, 0, 1, 1), 4, SpanVerdict::outOfRange},
        {"hour 24", program(4, 1, 24, 0, 1, 9, 0, 0, 1, 1), 4, SpanVerdict::outOfRange},
        {"minute 60", program(4, 1, 8, 0, 1, 9, 60, 0, 1, 1), 4, SpanVerdict::outOfRange},
        {"switch-off day 7 of a weekday program", program(4, 1, 8, 0, 7, 9, 0, 0, 1, 1), 4, SpanVerdict::outOfRange},
        {"every-day program with a weekday switch-off day", program(4, 7, 8, 0, 3, 9, 0, 0, 1, 1), 4,
         SpanVerdict::outOfRange},
        {"repeat type 3", program(4, 1, 8, 0, 1, 9, 0, 3, 1, 1), 4, SpanVerdict::outOfRange},
        {"no repetition, count 2", program(4, 1, 8, 0, 1, 9, 0, 0, 2, 1), 4, SpanVerdict::outOfRange},
        {"daily, count 7", program(4, 1, 8, 0, 1, 9, 0, 1, 7, 1), 4, SpanVerdict::outOfRange},
        {"weekly, count 5", program(4, 1, 8, 0, 1, 9, 0, 2, 5, 1), 4, SpanVerdict::outOfRange},
        {"daily, count 0", program(4, 1, 8, 0, 1, 9, 0, 1, 0, 1), 4, SpanVerdict::outOfRange},
        {"timing 60 seconds", program(4, 5, 12, 0, 5, 12, 0, 60 * 4 + 2, 2, 1), 4, SpanVerdict::outOfRange},
        // The derivation would drop them; a file edited by hand keeps them.
        {"timing with different moments", edited(example3(), sismet, 30 * 4 + 1), 3, SpanVerdict::outOfRange},
        {"output bit 3", program(4, 1, 8, 0, 1, 9, 0, 0, 1, 8), 4, SpanVerdict::outOfRange},
        {"controller byte changed", withChecksum(edited(example3(), sstart + 1, 0x9F)), 3,
         SpanVerdict::controllerMismatch},
        {"checksum wrong", edited(example3(), scrc, 0xDC), 3, SpanVerdict::controllerMismatch},
        {"timing seconds only in the controller bytes", edited(timed, sismet, 2), 20, SpanVerdict::controllerMismatch},
        {"STATUS_RUN with its checksum", withChecksum(edited(example3(), sstatus, 0x11 | STATUS_RUN)), 3,
         SpanVerdict::drawn},
        {"STATUS_RUN without its checksum", edited(example3(), sstatus, 0x11 | STATUS_RUN), 3,
         SpanVerdict::controllerMismatch},
        {"weekly count 1-3 and every week", program(4, 1, 8, 0, 1, 9, 0, 2, 3, 1), 4, SpanVerdict::drawn},
        {"longest daily repetition", program(4, 1, 8, 0, 1, 9, 0, 1, 6, 7), 4, SpanVerdict::drawn},
    };
    for (auto &c : cases) {
        // The verdict is asked for directly and again through programTime, so the two cannot drift
        // apart.
        EXPECT_EQ(spanVerdict(c.r.data(), c.slot), c.want) << c.name;
        const ProgramTime p = programTime(c.r.data(), c.slot);
        EXPECT_EQ(p.verdict, c.want) << c.name;
        // A program left out must bring no spans and no outputs, so that code which skips the
        // verdict does not see a half-filled result.
        if (c.want != SpanVerdict::drawn) {
            EXPECT_TRUE(p.spans.empty()) << c.name;
            EXPECT_EQ(p.outputs, 0u) << c.name;
        }
    }
}

TEST(ValidRanges, FaultsNameTheFieldTheValueAndWhatItMayBe)
{
    // Several faults at once come in byte order, each with the range that
    // holds in this record.
    Record r = edited(program(9, 7, 25, 61, 2, 0, 0, 2, 5, 9), sismet, 2 + 61 * 4);
    // The repeat byte is 2 + 61 * 4 = 246, read as type 2 and 61 seconds. Slot 8 is asked for
    // while the record says 9, so the number has just one allowed value, 8.
    const std::vector<RangeFault> faults = rangeFaults(r.data(), 8);
    // Some ranges depend on other fields: switch-on day 7 allows only 7 as the switch-off day,
    // differing moments allow no timing, and type 2 allows a count of 1 to 4.
    struct Want {
        RecordField field;
        unsigned value, low, high;
    } want[] = {
        {RecordField::slotNumber, 9, 8, 8},     {RecordField::onHour, 25, 0, 23},
        {RecordField::onMinute, 61, 0, 59},     {RecordField::offDay, 2, 7, 7},
        {RecordField::timingSeconds, 61, 0, 0}, {RecordField::repeatCount, 5, 1, 4},
        {RecordField::outputs, 9, 0, 7},
    };
    // Must be an ASSERT: with fewer faults or more, the loop below would compare the wrong pairs
    // or read past the end of want.
    ASSERT_EQ(faults.size(), std::size(want));
    for (std::size_t i = 0; i < faults.size(); ++i) {
        EXPECT_EQ(faults[i].field, want[i].field) << i;
        EXPECT_EQ(faults[i].value, want[i].value) << i;
        EXPECT_EQ(faults[i].allowed.low, want[i].low) << i;
        EXPECT_EQ(faults[i].allowed.high, want[i].high) << i;
    }
    // An empty slot: its day and slot number only.
    Record e = edited(edited(blankSlot(3), sbeora, 99), sismetno, 0);
    // Hour 99 and count 0 would be faults in a program, but in an empty slot they are not looked
    // at.
    EXPECT_TRUE(rangeFaults(e.data(), 3).empty());
    // The same record offered as slot 4 has exactly one fault, its number. The size is asserted
    // first because the next line reads element 0.
    ASSERT_EQ(rangeFaults(e.data(), 4).size(), 1u);
    EXPECT_EQ(rangeFaults(e.data(), 4)[0].field, RecordField::slotNumber);
}

// Tries every day with every repeat type and every count its table allows: one for type 0, six for
// type 1, four for type 2. If a range is narrowed or the derivation of the controller bytes
// changes without the other, a record that can be stored would no longer be drawn, and this test
// shows it.
TEST(ValidRanges, EveryRecordTheEditorStoresIsInRange)
{
    // What the edit dialog's buttons and fields can make, derived as its
    // confirmation does: all in range and agreeing with their controller bytes.
    for (int day = 0; day <= 7; ++day)
        for (int type = 0; type <= 2; ++type)
            for (int count = 1; count <= int(valid::repeatCount[type].high); ++count)
                for (int timing : {0, 1, 59})
                    for (int outputs : {0, 5, 7}) {
                        // The switch-off day is the next one, Saturday going on to Sunday as 6 + 1
                        // becomes 0. Day 7 stands for every day and must stay 7 on both sides.
                        const int off = day == 7 ? 7 : (day + 1) % 7;
                        // From 23:59 to 00:00 the moments differ, so this record may carry no
                        // timing and gets the bare type.
                        const Record a = program(1, day, 23, 59, off, 0, 0, type, count, outputs);
                        // Equal moments are what makes a timing allowed. The largest repeat byte
                        // here is 2 + 59 * 4 = 238, which still fits in one byte.
                        const Record b = program(1, day, 0, 0, day, 0, 0, type + timing * 4, count, outputs);
                        for (const Record &r : {a, b}) {
                            EXPECT_TRUE(rangeFaults(r.data(), 1).empty()) << day << type << count << timing;
                            // Checked apart from the verdict so that a failure shows whether the
                            // ranges or the controller bytes are to blame.
                            EXPECT_TRUE(controllerBytesAgree(r.data()));
                            EXPECT_EQ(spanVerdict(r.data(), 1), SpanVerdict::drawn);
                        }
                    }
}

TEST(ProgramTime, JoinedSpansCoverWhatTheirPartsCover)
{
    // Spans that overlap, touch, and run past the week's end into the first.
    const int W = weekSeconds;
    // The first three join to 100-300. The span from W - 50 to W + 150 covers seconds 0 to 150 of
    // the next week, which overlaps them, so they are carried over to its end: W - 50 to W + 300.
    const std::vector<WeekSpan> joined = joinSpans({{100, 200}, {200, 300}, {250, 260}, {W - 50, W + 150}, {5000, 6000}});
    // Nothing may be left at the front of the week, or seconds 100 to 300 would be counted twice.
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0].start, 5000);
    EXPECT_EQ(joined[0].end, 6000);
    EXPECT_EQ(joined[1].start, W - 50);
    EXPECT_EQ(joined[1].end, W + 300);

    // States the expected coverage by hand for a single second, without using the joined list, so
    // that an error in joinSpans cannot hide itself. The modulo brings seconds past the week's end
    // back to its start.
    auto on = [](int t) {
        const int u = t % weekSeconds;
        return (u >= 5000 && u < 6000) || u >= weekSeconds - 50 || u < 300;
    };
    // The starts put the 100-second window on the edges. From 299 only one second is on, from 5990
    // ten. From W - 60 the first ten are off and the other 90 on, across the week's end. W + 250
    // lies wholly in the next week and gives 50.
    for (int from : {0, 90, 150, 299, 5990, W - 60, W - 1, W + 250}) {
        int want = 0;
        for (int t = from; t < from + 100; ++t)
            want += on(t);
        EXPECT_EQ(coveredSeconds(joined, from, from + 100), want) << from;
    }
}

} // namespace
