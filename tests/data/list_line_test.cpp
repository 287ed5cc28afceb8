// The program list's display lines, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/list_line.h"
#include "program_records.h"

using namespace rec;

namespace {

std::string lineOf(const Record &r, int n = 256)
{
    char buf[300];
    std::memset(buf, 'X', sizeof buf);
    listLine(buf, n, r.data());
    return std::string(buf);
}

TEST(ListLine, TheExampleLinesExactly)
{
    struct {
        Record r;
        const char *want;
    } cases[] = {
        {example3(), " 3. Hétfő  8.30-tól     - Hétfő 17.45-ig    , 3 napig     ,1.[*] 2.[-] 3.[*]"},
        {example7(), " 7. Mindig  6.00-tól    - 22.15-ig          , naponta     ,1.[-] 2.[*] 3.[-]"},
        {example12(), "12. Szombat 23.00-tól   - Vasárnap 1.30-ig  , hetente     ,1.[*] 2.[*] 3.[*]"},
        {example20(), "20. Péntek 12.00-tól    - 30 mp-es idôzítés , 2 hétig     ,1.[*] 2.[-] 3.[-]"},
        {example9(), " 9. Csütörtök  9.05-tol - Péntek 7.00-ig    , 2 hétig     ,1.[-] 2.[-] 3.[-]"},
        {example45(), "45. Szerda 14.20-töl    - Szerda 16.00-ig   , nem ismétel ,1.[-] 2.[*] 3.[*]"},
        {blankSlot(1), " 1. Üres"},
    };
    for (auto &c : cases) {
        const std::string got = lineOf(c.r);
        EXPECT_EQ(utf8(got), c.want);
        // The whole line is 76 bytes of code page 852, the empty slot's 8.
        EXPECT_EQ(got.size(), c.r[sbenap] == 8 ? 8u : 76u) << c.want;
    }
}

TEST(ListLine, CutToTheRoomGivenWithItsTerminatingZero)
{
    EXPECT_EQ(utf8(lineOf(example3(), 11)), " 3. Hétfő ");
    EXPECT_EQ(lineOf(blankSlot(50), 4), "50.");
    EXPECT_EQ(lineOf(blankSlot(50), 1), "");
    char untouched = 'X';
    listLine(&untouched, 0, example3().data());
    EXPECT_EQ(untouched, 'X');
}

TEST(ListLine, RepeatTypeThreeShowsTheNoTypeCaption)
{
    Record r = example45();
    r[sismet] = 3;
    EXPECT_EQ(utf8(lineOf(r)), "45. Szerda 14.20-töl    - Szerda 16.00-ig   , -------     ,1.[-] 2.[*] 3.[*]");
}

TEST(ListLine, TimingSecondsWithoutTheTimingStatusEndTheLineAfterTheSwitchOnPart)
{
    Record r = example45();
    r[sismet] = 10 * 4;
    EXPECT_EQ(utf8(lineOf(r)), "45. Szerda 14.20-töl    ");
    // The status bit alone shows the timing whatever the days say.
    r[sstatus] |= STATUS_IDOZIT;
    r[stimer] = 7;
    EXPECT_EQ(utf8(lineOf(r)), "45. Szerda 14.20-töl    - 7 mp-es idôzítés  , nem ismétel ,1.[-] 2.[*] 3.[*]");
}

// Bytes that only a file or the controller can bring: no caption table is
// read past (the sanitizer build would stop here), an unknown caption is a
// row of '?', and the columns stay where they are.
TEST(ListLine, OutOfRangeBytesShowPlaceholdersAndKeepTheColumns)
{
    struct {
        const char *name;
        Record r;
        const char *want;
    } cases[] = {
        {"days 9 and 10", program(4, 9, 7, 15, 10, 8, 0, 0, 1, 1),
         " 4. ????  7.15-tol      - ???? 8.00-ig      , nem ismétel ,1.[*] 2.[-] 3.[-]"},
        {"minute 100: hex gives A0, no suffix", program(4, 2, 7, 100, 2, 8, 0, 0, 1, 0),
         " 4. Kedd  7.a0-???      - Kedd 8.00-ig      , nem ismétel ,1.[-] 2.[-] 3.[-]"},
        {"every byte 255", [] { Record r; r.fill(0xFF); return r; }(),
         "255. ???? 195.195-tol   - 255 mp-es idôzítés, -------     ,1.[*] 2.[*] 3.[*]"},
        {"count 200, outputs above bit 2 ignored", program(4, 2, 7, 0, 2, 8, 0, 1, 200, 0xF8),
         " 4. Kedd  7.00-tól      - Kedd 8.00-ig      , 200 napig   ,1.[-] 2.[-] 3.[-]"},
    };
    for (auto &c : cases)
        EXPECT_EQ(utf8(lineOf(c.r)), c.want) << c.name;
}

} // namespace
