// The check's report: the lines the command line prints of what the check
// of 50 slots finds, and that no bytes make it (or the week's pictures) fail.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "check_report.h"
#include "week_words.h"
#include "data/schedule_check.h"
#include "schedule_fixtures.h"
#include "week_chart.h"
#include "week_svg.h"
#include "xml_check.h"

using namespace rec;

namespace {

// Runs the check over the slots and turns each finding into its printed line, keeping the order in
// which the check returned them. Comparing the result with a whole list therefore pins the order,
// the number and the exact wording of the findings at once.
std::vector<std::string> lines(const Slots &s)
{
    std::vector<std::string> out;
    for (const Finding &f : checkSchedule(s.r))
        out.push_back(findingLine(f));
    return out;
}

TEST(CheckReport, ExamplesOfTheListOverlapTwiceAndOneDrivesNothing)
{
    // The program that drives nothing comes ahead of the overlaps although its slot number, 9, is
    // higher than 3 and 7: findings are grouped by kind first, and by slot only within a kind.
    const std::vector<std::string> want = {
        "9. program: nem kapcsol semmit: nincs kimenete",
        "3. és 45. program: a 3. kimeneten átfedés szerda 14:20-16:00 (előbb a 45. kapcsol ki, a 3. csak szerda "
        "17:45-kor)",
        "7. és 45. program: a 2. kimeneten átfedés szerda 14:20-16:00 (előbb a 45. kapcsol ki, a 7. csak szerda "
        "22:15-kor)",
    };
    EXPECT_EQ(lines(examples()), want);
}

TEST(CheckReport, OneProgramAmongDefaultEmptySlotsIsClean)
{
    EXPECT_TRUE(checkSchedule(Slots{example3()}.r).empty());
    EXPECT_TRUE(checkSchedule(Slots{}.r).empty());
    // Empty slots as the editor confirms them, or as read back from the
    // controller (repeat count 0, its own controller bytes).
    Slots s{example3(), program(4, 8, 0, 0, 0, 0, 0, 0, 1, 0), edited(blankSlot(5), sismetno, 0)};
    // Day 8 marks a slot as empty, so neither a repeat count of 0 nor differing controller bytes
    // in such a slot may count as a fault.
    EXPECT_EQ(lines(s), std::vector<std::string>{});
}

TEST(CheckReport, EachKindInTheOrderOfKinds)
{
    // Some programs also test what must stay unreported. Slot 4 would overlap slot 30 on output 1
    // on Wednesday, but its wrong checksum keeps it out of the overlap search. Slots 10 to 12 run
    // at the same time on output 2, yet get one line as the same program and none as overlaps.
    Slots s{
        program(1, 1, 24, 0, 1, 9, 0, 0, 1, 1),             // hour out of range
        edited(program(4, 1, 8, 30, 1, 17, 45, 1, 3, 5), scrc, 0xDC),   // checksum not the derived one
        program(5, 2, 10, 0, 2, 10, 0, 0, 1, 1),            // on and off at one moment
        program(6, 7, 7, 0, 7, 7, 0, 0, 1, 0),              // and no output, every day
        program(10, 4, 8, 0, 4, 9, 0, 0, 1, 2),             // three slots, one program
        program(11, 4, 8, 0, 4, 9, 0, 0, 1, 2),
        program(12, 4, 8, 0, 4, 9, 0, 0, 1, 2),
        program(20, 6, 22, 0, 0, 2, 0, 2, 4, 4),            // across the week's end
        program(21, 7, 23, 30, 7, 0, 30, 0, 1, 4),
        program(30, 3, 8, 0, 3, 10, 0, 0, 1, 1),            // switching off together
        program(31, 3, 9, 0, 3, 10, 0, 0, 1, 1),
        program(40, 5, 12, 0, 5, 12, 0, 30 * 4, 1, 2),      // a timing inside a span
        program(41, 5, 11, 0, 5, 13, 0, 0, 1, 2),
        program(45, 1, 6, 0, 1, 7, 0, 1, 2, 1),             // two days of it
        program(46, 7, 6, 30, 7, 6, 45, 0, 1, 1),
    };
    s.put(2, blankSlot(7));   // slot number byte of another place
    // The right last byte for slot 4 is the low byte of the sum of the seven before it:
    // 07+9E+09+C9+53+00+11 = 1DB, so DB. Slot 40 switches on and off at 12:00 with a 30 second
    // timing (30 * 4, above the two bits of the repeat mode), which is why that overlap is printed
    // with seconds.
    const std::vector<std::string> want = {
        "1. program: a bekapcsolás órája 24, 0-23 lehet",
        "2. program: a sorszám bájtja 7, a helye szerint 2 kell",
        "4. program: a vezérlő bájtjai (07 9E 09 C9 53 00 11 DC) nem azok, amik a program adataiból következnek "
        "(07 9E 09 C9 53 00 11 DB)",
        "5. program: nem kapcsol semmit: ugyanakkor kapcsol be és ki (kedd 10:00), időzítés nélkül",
        "6. program: nem kapcsol semmit: nincs kimenete, és ugyanakkor kapcsol be és ki (minden nap 07:00), "
        "időzítés nélkül",
        "20. és 21. program: a 3. kimeneten átfedés szombat 23:30-vasárnap 00:30 (előbb a 21. kapcsol ki, a 20. "
        "csak vasárnap 02:00-kor)",
        "30. és 31. program: az 1. kimeneten átfedés szerda 09:00-10:00 (egyszerre kapcsolnak ki)",
        "40. és 41. program: a 2. kimeneten átfedés péntek 12:00:00-12:00:30 (előbb a 40. kapcsol ki, a 41. csak "
        "péntek 13:00-kor)",
        "45. és 46. program: az 1. kimeneten átfedés hétfő 06:30-06:45 (előbb a 46. kapcsol ki, a 45. csak hétfő "
        "07:00-kor), kedd 06:30-06:45 (előbb a 46. kapcsol ki, a 45. csak kedd 07:00-kor)",
        "10., 11. és 12. program: ugyanaz a program",
    };
    EXPECT_EQ(lines(s), want);
}

TEST(CheckReport, OverlapsMondayFirstAndWithProgramsOnAllWeek)
{
    // Program 1 is on all week only through its second run: the first ends on Sunday at 23:00, and
    // the second, from Tuesday 00:00 to Monday 23:00, covers the hour left over. Program 3 closes
    // its week the same way, one day later.
    Slots s{
        program(1, 1, 0, 0, 0, 23, 0, 1, 2, 1),    // Monday 00:00 to Sunday 23:00 twice: on all week
        program(2, 3, 8, 0, 3, 9, 0, 0, 1, 1),
        program(3, 2, 0, 0, 1, 23, 0, 1, 2, 1),    // on all week too
        program(4, 7, 10, 0, 7, 11, 0, 0, 1, 2),
        program(5, 0, 10, 30, 1, 10, 30, 0, 1, 2),   // Sunday to Monday
    };
    // The span of program 5 starts on Sunday and ends on Monday, yet its Monday overlap is listed
    // first: the parts of a line are ordered by weekday from Monday, not by where the span begins.
    const std::vector<std::string> want = {
        "1. és 2. program: az 1. kimeneten átfedés szerda 08:00-09:00 (előbb a 2. kapcsol ki, az 1. egész héten "
        "bekapcsolva marad)",
        "1. és 3. program: az 1. kimeneten átfedés egész héten (egyik sem kapcsol ki)",
        "2. és 3. program: az 1. kimeneten átfedés szerda 08:00-09:00 (előbb a 2. kapcsol ki, a 3. egész héten "
        "bekapcsolva marad)",
        "4. és 5. program: a 2. kimeneten átfedés hétfő 10:00-10:30 (előbb az 5. kapcsol ki, a 4. csak hétfő "
        "11:00-kor), vasárnap 10:30-11:00 (előbb a 4. kapcsol ki, az 5. csak hétfő 10:30-kor)",
    };
    EXPECT_EQ(lines(s), want);
}

TEST(CheckReport, RangeFaultsInWords)
{
    // Each record breaks exactly one rule, so the other fields must fit it. The 60 second timing,
    // for instance, has equal on and off times, because with different ones it would break a
    // second rule as well.
    struct {
        Record r;
        const char *text;
    } cases[] = {
        {program(1, 9, 8, 0, 1, 9, 0, 0, 1, 1), "a bekapcsolási nap 9, 0-8 lehet"},
        {program(1, 1, 8, 60, 1, 9, 0, 0, 1, 1), "a bekapcsolás perce 60, 0-59 lehet"},
        {program(1, 1, 8, 0, 7, 9, 0, 0, 1, 1), "a kikapcsolási nap 7, 0-6 lehet"},
        {program(1, 7, 8, 0, 3, 9, 0, 0, 1, 1), "a kikapcsolási nap 3, mindennapos programnál 7 kell"},
        {program(1, 1, 8, 0, 1, 30, 0, 0, 1, 1), "a kikapcsolás órája 30, 0-23 lehet"},
        {program(1, 1, 8, 0, 1, 9, 99, 0, 1, 1), "a kikapcsolás perce 99, 0-59 lehet"},
        {program(1, 1, 8, 0, 1, 9, 0, 3, 1, 1), "az ismétlés módja 3, 0-2 lehet"},
        {program(1, 1, 8, 0, 1, 8, 0, 60 * 4, 1, 1), "az időzítés 60 mp, 0-59 lehet"},
        {edited(program(1, 1, 8, 0, 1, 9, 0, 0, 1, 1), sismet, 30 * 4),
         "az időzítés 30 mp, pedig időzítés csak azonos be- és kikapcsolási időponttal lehet"},
        {program(1, 1, 8, 0, 1, 9, 0, 0, 2, 1), "az ismétlések száma 2, ismétlés nélkül 1 kell"},
        {program(1, 1, 8, 0, 1, 9, 0, 1, 7, 1), "az ismétlések száma 7, napi ismétlésnél 1-6 lehet"},
        {program(1, 1, 8, 0, 1, 9, 0, 2, 5, 1), "az ismétlések száma 5, heti ismétlésnél 1-4 lehet"},
        {program(1, 1, 8, 0, 1, 9, 0, 2, 0, 1), "az ismétlések száma 0, heti ismétlésnél 1-4 lehet"},
        {program(1, 1, 8, 0, 1, 9, 0, 0, 1, 8), "a kimenetek bájtja 8, 0-7 lehet"},
    };
    for (auto &c : cases) {
        const std::vector<RangeFault> f = rangeFaults(c.r.data(), 1);
        // Stops the test here on a wrong count, since the next line reads the first fault and
        // there may be none.
        ASSERT_EQ(f.size(), 1u) << c.text;
        EXPECT_EQ(rangeFaultText(f[0]), c.text);
    }
}

TEST(CheckReport, TheArticleAsTheNumberIsSpoken)
{
    // "az 1.", "az 5.", "az 50." but "a 2.", "a 15."
    Slots s{program(1, 2, 8, 0, 2, 9, 0, 0, 1, 1), program(5, 2, 8, 30, 2, 9, 30, 0, 1, 1),
            program(15, 3, 8, 0, 3, 9, 0, 0, 1, 2), program(50, 3, 8, 30, 3, 9, 30, 0, 1, 2)};
    const std::vector<std::string> want = {
        "1. és 5. program: az 1. kimeneten átfedés kedd 08:30-09:00 (előbb az 1. kapcsol ki, az 5. csak kedd "
        "09:30-kor)",
        "15. és 50. program: a 2. kimeneten átfedés szerda 08:30-09:00 (előbb a 15. kapcsol ki, az 50. csak szerda "
        "09:30-kor)",
    };
    EXPECT_EQ(lines(s), want);

    // The spoken word decides, not a digit: 1 (egy), 5 (öt), 50 (ötven) and 1000 (ezer) begin with
    // a vowel and take "az", while 10 (tíz), 15 (tizenöt) and 100 (száz) do not, although they
    // share those digits.
    struct {
        int n;
        const char *words;
    } spoken[] = {{1, "az 1."}, {2, "a 2."}, {5, "az 5."}, {10, "a 10."}, {15, "a 15."}, {50, "az 50."},
                  {59, "az 59."}, {60, "a 60."}, {100, "a 100."}, {555, "az 555."}, {1000, "az 1000."},
                  {2005, "a 2005."}, {5000, "az 5000."}, {0, "a 0."}};
    for (auto &c : spoken)
        EXPECT_EQ(numberWithArticle(c.n), c.words);
}

// Columns of a UTF-8 line, colours left out.
int columns(const std::string &line)
{
    int n = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Skips a colour sequence up to its closing m, which the loop's own increment then steps
        // over. A sequence cut off by the end of the line simply ends the count.
        if (line[i] == '\x1b') {
            while (i < line.size() && line[i] != 'm')
                ++i;
            continue;
        }
        // Counts every byte except UTF-8 continuation bytes, so a character is one column: é is C3
        // A9, where C3 counts and A9 does not.
        n += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    }
    return n;
}

TEST(CheckReport, AnyBytesGiveFindingsAndPicturesWithinBounds)
{
    // Random bytes, programs the editor makes, and such programs with one
    // byte damaged: the spans keep their rules, only good records are drawn,
    // every finding names real slots, the chart keeps to 80 columns and
    // the SVG is well-formed.
    std::mt19937 rng(2024);
    // The seed is fixed, so a failure comes back on the next run. An added or removed call of rng
    // changes all the data drawn after it.
    for (int round = 0; round < 200; ++round) {
        Slots s;
        for (int n = 1; n <= programCount; ++n) {
            Record x;
            switch (rng() % 4) {
            case 0:
                for (auto &b : x)
                    b = static_cast<unsigned char>(rng());
                break;
            case 1:
                x = randomProgram(rng, n);
                break;
            case 2:
                x = randomProgram(rng, n);
                // The new byte may happen to equal the old one, so a program from this branch can
                // still be a good one.
                x[rng() % recordLength] = static_cast<unsigned char>(rng());
                break;
            default:
                x = blankSlot(n);
            }
            s.put(n, x);
        }
        const WeekSchedule week = weekSchedule(s.r);
        for (const ProgramTime &p : week) {
            // Holds in one direction only: what is drawn must be good, but a good record need not
            // be drawn.
            if (p.drawn()) {
                EXPECT_TRUE(rangeFaults(s.r[p.slot - 1], p.slot).empty());
                EXPECT_TRUE(controllerBytesAgree(s.r[p.slot - 1]));
            }
            for (std::size_t i = 0; i < p.spans.size(); ++i) {
                const WeekSpan &sp = p.spans[i];
                // A span starts inside the week but may end beyond it, as one over the week's end
                // does, and may last a whole week at most.
                EXPECT_TRUE(sp.start >= 0 && sp.start < weekSeconds && sp.start < sp.end &&
                            sp.end <= sp.start + weekSeconds);
                if (i > 0) {
                    // Strictly greater: spans that touch must already have been joined into one.
                    EXPECT_GT(sp.start, p.spans[i - 1].end);
                }
            }
        }
        for (const Finding &f : checkSchedule(s.r)) {
            ASSERT_FALSE(f.slots.empty());
            for (std::size_t i = 0; i < f.slots.size(); ++i) {
                EXPECT_TRUE(f.slots[i] >= 1 && f.slots[i] <= programCount);
                if (i > 0) {
                    EXPECT_GT(f.slots[i], f.slots[i - 1]);
                }
            }
            const std::string line = findingLine(f);
            // The dot matters: without it, a line about slot 10 would pass for slot 1.
            EXPECT_EQ(line.rfind(std::to_string(f.slots[0]) + ".", 0), 0u) << line;
        }
        for (bool blocks : {true, false}) {
            const std::string chart = weekChart(week, {int(rng() % 4), blocks, round % 2 == 0});
            std::size_t a = 0;
            // Takes the chart apart at its newlines, measuring each line without its colour
            // sequences, which take no room on the screen.
            for (std::size_t b; (b = chart.find('\n', a)) != std::string::npos; a = b + 1)
                EXPECT_LE(columns(chart.substr(a, b - a)), 80) << chart.substr(a, b - a);
        }
        EXPECT_EQ(xmlcheck::read(weekSvg(week, int(rng() % 4))).error, "");
    }
}

} // namespace
