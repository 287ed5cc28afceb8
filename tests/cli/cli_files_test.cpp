// `ora list` and `ora diff` on real program files in a temporary folder: the
// lines as the list shows them in UTF-8, the CSV rows, and what a missing,
// short or damaged file gives.
#include "cli_runner.h"
#include "csv_import.h"
#include "data/program_file.h"
#include "program_records.h"
#include "test_locales.h"
#include "text_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <sstream>

using namespace clirun;

namespace {


// Records as ora.dat carries them: hours and minutes in packed BCD.
const Record slot3 = {0x03, 0x01, 0x08, 0x30, 0x01, 0x17, 0x45, 0x01, 0x03,
                      0x05, 0x07, 0x9E, 0x09, 0xC9, 0x53, 0x00, 0x11, 0xDB};
// Read against the expected lines, byte 0 is the slot, 1 to 3 the start day, hour and minute, 4 to
// 6 the end, 7 the repeat type, 8 its count, 9 the outputs as bits (0x05 is 1 and 3) and 10 to 17
// the controller's bytes. The last byte is the low byte of the sum of bytes 10 to 16: here
// 01+68+05+37+21+00+09 gives CF. Whoever changes a controller byte has to change the sum too.
const Record slot7 = {0x07, 0x07, 0x06, 0x00, 0x07, 0x22, 0x15, 0x00, 0x01,
                      0x02, 0x01, 0x68, 0x05, 0x37, 0x21, 0x00, 0x09, 0xCF};
// Day 6 is Saturday and day 0 Sunday, so this one ends on the following day. Its controller bytes
// add up to 0x17A, of which the checksum keeps 7A.
const Record slot12 = {0x0C, 0x06, 0x23, 0x00, 0x00, 0x01, 0x30, 0x02, 0x04,
                       0x07, 0x27, 0x24, 0x00, 0x5A, 0x74, 0x00, 0x61, 0x7A};
// Byte 7 carries two values: 0x7A is 30 * 4 + 2, thirty seconds above the weekly code 2 in the low
// two bits.
const Record slot20 = {0x14, 0x05, 0x12, 0x00, 0x05, 0x12, 0x00, 0x7A, 0x02,
                       0x01, 0x1E, 0xF0, 0x1E, 0xF0, 0x12, 0x1E, 0x25, 0x71};

// These are compared byte for byte, so the padding and every accent count, the ô of the timed line
// included. Each is 76 characters wide, and the diff tests rely on that for where the right side
// starts.
const char *line3 = " 3. Hétfő  8.30-tól     - Hétfő 17.45-ig    , 3 napig     ,1.[*] 2.[-] 3.[*]";
const char *line7 = " 7. Mindig  6.00-tól    - 22.15-ig          , naponta     ,1.[-] 2.[*] 3.[-]";
const char *line12 = "12. Szombat 23.00-tól   - Vasárnap 1.30-ig  , hetente     ,1.[*] 2.[*] 3.[*]";
const char *line20 = "20. Péntek 12.00-tól    - 30 mp-es idôzítés , 2 hétig     ,1.[*] 2.[-] 3.[-]";

std::string emptyLine(int n)
{
    // Ü takes two bytes in UTF-8, so the text needs 9 bytes and its terminator, though it is 8
    // columns wide.
    char b[16];
    std::snprintf(b, sizeof b, "%2d. Üres", n);
    return b;
}

// GoogleTest builds a new fixture for each test, so no test sees files another one left. Commands
// run inside the folder, which is why bare file names work.
struct FilesFixture : ::testing::Test {
    TempFolder dir;
    Outcome ora(const std::vector<std::string> &args) { return runOra(args, inDir(dir.path)); }
};

using CliList = FilesFixture;
using CliDiff = FilesFixture;

TEST_F(CliList, FiftyLinesAsTheListShowsThemInUtf8)
{
    writeFile(dir / "ora.dat", programFile({{3, slot3}, {7, slot7}, {12, slot12}, {20, slot20}}));
    // Without a name the program's own file, as the list loads it.
    for (auto args : {std::vector<std::string>{"list"}, {"list", "ora.dat"}, {"list", dir / "ora.dat"}}) {
        Outcome r = ora(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        auto l = textLines(r.out);
        // Stops the test here if the count is wrong, since the loop below indexes all fifty lines.
        ASSERT_EQ(l.size(), 50u) << r.out;
        for (int n = 1; n <= 50; ++n) {
            const std::string want = n == 3 ? line3 : n == 7 ? line7 : n == 12 ? line12 : n == 20 ? line20 : emptyLine(n);
            EXPECT_EQ(l[n - 1], want) << "slot " << n;
        }
    }
}

TEST_F(CliList, CsvRowPerSlotWithItsFields)
{
    writeFile(dir / "p.dat", programFile({{3, slot3}, {7, slot7}, {12, slot12}, {20, slot20}}));
    Outcome r = ora({"list", "--csv", "p.dat"});
    EXPECT_EQ(r.status, 0);
    auto l = textLines(r.out);
    // The header takes index 0, so from here on l[n] is the row of slot n.
    ASSERT_EQ(l.size(), 51u);
    EXPECT_EQ(l[0], "slot,on_day,on_time,off_day,off_time,timing_s,repeat,repeat_count,outputs,controller_bytes,status");
    EXPECT_EQ(l[1], "1,Üres,,,,,,,,00 00 00 00 00 00 00 00,ok");
    EXPECT_EQ(l[3], "3,Hétfő,08:30,Hétfő,17:45,0,Naponta,3,1 3,07 9E 09 C9 53 00 11 DB,ok");
    // Repeat code 0 is Nincs here, while the list line of the same record says naponta.
    EXPECT_EQ(l[7], "7,Mindig,06:00,Mindig,22:15,0,Nincs,1,2,01 68 05 37 21 00 09 CF,ok");
    // The count of 4 appears only in the CSV; the list line just says hetente.
    EXPECT_EQ(l[12], "12,Szombat,23:00,Vasárnap,01:30,0,Hetente,4,1 2 3,27 24 00 5A 74 00 61 7A,ok");
    EXPECT_EQ(l[20], "20,Péntek,12:00,Péntek,12:00,30,Hetente,2,1,1E F0 1E F0 12 1E 25 71,ok");
    // Every row has the header's eleven fields, and a whole file's every row is ok.
    for (std::size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(std::count(l[i].begin(), l[i].end(), ','), 10) << l[i];
        if (i > 0) {
            EXPECT_TRUE(l[i].ends_with(",ok")) << l[i];
        }
    }
}

TEST_F(CliList, OutOfRangeBytesShowPlaceholdersNeverGarbage)
{
    // A record that passes the checksum with a day and repeat type no table
    // names: as a file written by hand or another program could hold.
    Record odd = slot3;
    // Bytes 1, 4 and 7 lie outside the summed range, so the old checksum still fits and the exit
    // status stays 0.
    odd[1] = 0x0C;
    odd[4] = 0xFF;
    odd[7] = 0x03;
    writeFile(dir / "ora.dat", programFile({{3, odd}}));
    for (auto args : {std::vector<std::string>{"list"}, {"list", "--csv"}}) {
        Outcome r = ora(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("????"), std::string::npos) << r.out;
    }
}

TEST_F(CliList, DamagedOrShortFileShowsEverySlotInItsPlaceAndNamesTheRest)
{
    std::string damaged = programFile({{3, slot3}, {7, slot7}});
    // Slot 7 starts at 10 + 6 * 18 = 118 and its last byte is at 135. CF becomes CE while the sum
    // is still CF.
    damaged[10 + 6 * 18 + 17] ^= 0x01;   // slot 7's checksum
    // Cut after 370 bytes, exactly at the end of slot 20, so 21 is the first one missing and no
    // record is split.
    std::string shortFile = programFile({{3, slot3}}).substr(0, 10 + 18 * 20);
    std::string bothFaults = shortFile;
    // 09 becomes 49, which moves the sum's low byte from DB to 1B while the stored checksum
    // remains DB.
    bothFaults[10 + 2 * 18 + 12] ^= 0x40;   // slot 3's end minute
    struct {
        const char *name;
        std::string bytes;
        std::vector<int> bad, missing;
        std::vector<std::string> says;
    } cases[] = {
        {"damaged.dat", damaged, {7}, {}, {"damaged.dat: hibás ellenőrző összegű programok: 7"}},
        {"short.dat", shortFile, {}, {21, 35, 50}, {"short.dat: a fájl rövid, hiányzó programok: 21-50"}},
        {"both.dat", bothFaults, {3}, {21, 50},
         {"both.dat: a fájl rövid, hiányzó programok: 21-50", "both.dat: hibás ellenőrző összegű programok: 3"}},
        {"header.dat", std::string(10, 'x'), {}, {1, 50}, {"header.dat: a fájl rövid, hiányzó programok: 1-50"}},
    };
    for (auto &c : cases) {
        writeFile(dir / c.name, c.bytes);
        for (bool csv : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (csv ? " --csv" : ""));
            Outcome r = csv ? ora({"list", "--csv", c.name}) : ora({"list", c.name});
            // Status 1 goes with a complete listing: the slots that could be read are still
            // printed.
            EXPECT_EQ(r.status, 1);
            auto l = textLines(r.out);
            ASSERT_EQ(l.size(), 50u + (csv ? 1 : 0)) << r.out;
            for (auto &s : c.says)
                EXPECT_NE(r.err.find("ora: " + s + "\n"), std::string::npos) << r.err;
            // The slot the file could not give is in its place, marked, not shown as empty.
            auto row = [&](int n) { return l[std::size_t(n - (csv ? 0 : 1))]; };
            for (int n : c.bad) {
                char want[64];
                std::snprintf(want, sizeof want, "%2d. Sérült (hibás ellenőrző összeg)", n);
                // The ten commas keep the row at eleven fields, with only the slot number and the
                // status filled in.
                EXPECT_EQ(row(n), csv ? std::to_string(n) + ",,,,,,,,,,damaged" : std::string(want));
            }
            for (int n : c.missing) {
                char want[64];
                std::snprintf(want, sizeof want, "%2d. Sérült (hiányzik: a fájl rövid)", n);
                EXPECT_EQ(row(n), csv ? std::to_string(n) + ",,,,,,,,,,missing" : std::string(want));
            }
        }
    }
}

TEST_F(CliList, CsvOfAWholeFileImportsBackByteForByte)
{
    // A file as the editor and a read-back leave it: programs, an empty
    // slot with the bytes an edit left, one read back with count 0.
    Record edited = blankSlot(5);
    edited[10] = 0x2D; edited[12] = 0x2D; edited[14] = 0x01; edited[17] = 0x5B;
    Record readBack = blankSlot(9);
    readBack[8] = 0;
    const std::string f = programFile({{3, slot3}, {5, edited}, {7, slot7}, {9, readBack}, {12, slot12}, {20, slot20}});
    writeFile(dir / "f.dat", f);
    Outcome r = ora({"list", "--csv", "f.dat"});
    ASSERT_EQ(r.status, 0) << r.err;
    const CsvImport back = csvImport(r.out);
    ASSERT_TRUE(back.ok()) << back.errors.front().line << ": " << back.errors.front().reason;
    unsigned char image[programFileSize];
    programFileImage(image, back.records);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(image), sizeof image), f);
}

TEST_F(CliList, FileThatCannotBeReadIsAUsageError)
{
    // A folder exists under its name but cannot be read as a file, and has a message of its own.
    std::filesystem::create_directory(dir.path / "folder.dat");
    struct {
        std::vector<std::string> args;
        const char *says;
    } cases[] = {
        {{"list"}, "ora: ora.dat: nem lehet megnyitni: No such file or directory"},
        {{"list", "missing.dat"}, "ora: missing.dat: nem lehet megnyitni: No such file or directory"},
        {{"list", "folder.dat"}, "ora: folder.dat: nem lehet megnyitni: ez egy mappa"},
        {{"diff", "missing.dat", "folder.dat"}, "ora: missing.dat: nem lehet megnyitni"},
    };
    for (auto &c : cases) {
        Outcome r = ora(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_EQ(r.out, "");
        // rfind from position 0 is a prefix test. In the diff case both names are unusable, and
        // the first one is reported first.
        EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << r.err;
    }
}

// The C library's words inside the Hungarian sentence are the locale's
// language where it has them, and UTF-8 whatever the locale's character set:
// a file that is not there, and a serial device behind a link that loops
// (whose text passes the code page of the line's messages).
TEST_F(CliList, SystemErrorTextsInTheLocalesLanguageAsUtf8)
{
    const std::string latin2 = latin2LocaleDir();
    ASSERT_FALSE(latin2.empty());
    std::filesystem::create_symlink("loop", dir.path / "loop");
    const std::string english[] = {"No such file or directory", "Too many levels of symbolic links"};
    const std::string hungarian[] = {"Nincs ilyen fájl vagy könyvtár", "Túl sok szimbolikus link"};
    struct {
        const char *what;
        std::vector<std::pair<std::string, std::string>> env;
        const std::string *says;
    } cases[] = {
        {"C.UTF-8", {{"LC_ALL", "C.UTF-8"}}, english},
        {"Hungarian in ISO-8859-2", {{"LOCPATH", latin2}, locpathLeakSuppression(), {"LC_ALL", "hu_HU"}}, hungarian},
        {"Hungarian by LC_MESSAGES alone",
         {{"LOCPATH", latin2}, locpathLeakSuppression(), {"LC_ALL", ""}, {"LC_MESSAGES", "hu_HU"}}, hungarian},
        {"a locale not installed", {{"LC_ALL", "hu_XX.UTF-8"}}, english},
    };
    for (const auto &c : cases) {
        Options o = inDir(dir.path);
        o.env = c.env;
        Outcome r = runOra({"list", "missing.dat"}, o);
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_EQ(r.err, "ora: missing.dat: nem lehet megnyitni: " + c.says[0] + "\n") << c.what;
        o.env.emplace_back("ORA_COM2", (dir.path / "loop").string());
        r = runOra({"clock"}, o);
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_NE(r.err.find("Az eszköz nem nyitható meg (" + c.says[1] + ")."), std::string::npos) << r.err;
    }
}

TEST_F(CliList, OutputThatCannotBeWrittenIsTroubleForEveryCommand)
{
    writeFile(dir / "ora.dat", programFile({{3, slot3}}));
    writeFile(dir / "b.dat", programFile({{7, slot7}}));
    // Whatever the command's own verdict (0, diff's 1, a usage error's 2),
    // an answer that did not arrive is 2.
    const std::vector<std::vector<std::string>> commands = {
        {"list"}, {"list", "--csv"}, {"diff", "ora.dat", "b.dat"}, {"--help"}, {"--version"}, {"list", "--help"}};
    for (auto &args : commands) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        Options o = inDir(dir.path);
        // On Linux every write to this device fails with "No space left on device".
        o.stdoutFile = "/dev/full";
        Outcome r = runOra(args, o);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "ora: írási hiba a kimeneten: No space left on device\n");
    }
    // Standard error that takes nothing: no message can tell, the status does.
    const std::vector<std::vector<std::string>> talkers = {
        {"list", "missing.dat"}, {"frob"}, {"diff", "ora.dat", "b.dat"}};
    for (auto &args : talkers) {
        SCOPED_TRACE(args[0]);
        Options o = inDir(dir.path);
        o.stderrFile = "/dev/full";
        // The differences go to standard output, which still works here, so diff keeps its 1. The
        // other two have only an error to report and end with 2.
        EXPECT_EQ(runOra(args, o).status, args[0] == "diff" ? 1 : 2);
    }
}

TEST_F(CliDiff, SameProgramsExitZeroWithoutOutput)
{
    writeFile(dir / "a.dat", programFile({{3, slot3}}));
    writeFile(dir / "b.dat", programFile({{3, slot3}}));
    Outcome r = ora({"diff", "a.dat", "b.dat"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST_F(CliDiff, WhatIsNotAProgramFileIsTroubleNotADifference)
{
    const std::string good = programFile({{3, slot3}});
    std::string header = good;
    // One wrong byte in the header is enough, with the length and all records intact.
    header[1] = 0x11;
    struct {
        const char *name;
        std::string bytes;
        const char *says;
    } cases[] = {
        {"short.dat", good.substr(0, 10 + 18 * 20), "short.dat: nem programfájl: 370 bájtos, a programfájl 910 bájtos"},
        {"long.dat", good + "x", "long.dat: nem programfájl: 911 bájtos"},
        {"empty.dat", "", "empty.dat: nem programfájl: 0 bájtos"},
        {"header.dat", header, "header.dat: nem programfájl: a fejléce nem F0 00 00 00 00 00 00 00 00 55"},
    };
    writeFile(dir / "good.dat", good);
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / c.name, c.bytes);
        // Each bad file is tried on both sides, so neither argument may skip the check. The list
        // shows a short file with status 1, but diff refuses it.
        for (auto args : {std::vector<std::string>{"diff", "good.dat", c.name}, {"diff", c.name, "good.dat"}}) {
            Outcome r = ora(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err.rfind(std::string("ora: ") + c.says, 0), 0u) << r.err;
        }
    }
}

TEST_F(CliDiff, DifferingSlotsSideBySide)
{
    // Slots 7 and 20 are the same in both files, leaving 3, present only on the left, and 12, only
    // on the right.
    writeFile(dir / "a.dat", programFile({{3, slot3}, {7, slot7}, {20, slot20}}));
    writeFile(dir / "b.dat", programFile({{7, slot7}, {12, slot12}, {20, slot20}}));
    Outcome r = ora({"diff", "a.dat", "b.dat"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    auto l = textLines(r.out);
    ASSERT_EQ(l.size(), 2u) << r.out;
    // The left line is padded to the list's 76 columns (counted in characters, not bytes).
    EXPECT_EQ(l[0], std::string(line3) + " |  3. Üres");
    // An empty line is 8 columns wide, so 68 spaces bring it to 76.
    EXPECT_EQ(l[1], emptyLine(12) + std::string(76 - 8, ' ') + " | " + line12);
}

TEST_F(CliDiff, DifferenceTheLineDoesNotShowGivesTheBytes)
{
    Record a = blankSlot(5), b = blankSlot(5);
    // The controller bytes of an empty slot confirmed in the editor.
    b[10] = 0x2D; b[12] = 0x2D; b[14] = 0x01; b[17] = 0x5B;
    writeFile(dir / "a.dat", programFile({{5, a}}));
    writeFile(dir / "b.dat", programFile({{5, b}}));
    Outcome r = ora({"diff", "a.dat", "b.dat"});
    EXPECT_EQ(r.status, 1) << r.err;
    auto l = textLines(r.out);
    ASSERT_EQ(l.size(), 2u) << r.out;
    EXPECT_EQ(l[0].rfind(" 5. Üres", 0), 0u);
    EXPECT_NE(l[1].find("05 08 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00"), std::string::npos) << l[1];
    EXPECT_NE(l[1].find("05 08 00 00 00 00 00 00 01 00 2D 00 2D 00 01 00 00 5B"), std::string::npos) << l[1];
}

TEST_F(CliDiff, BytesNeitherTheLineNorTheControllerSeesAreNoDifference)
{
    // An empty slot read back from the controller has repeat count 0, the
    // list's empty slot 1: the same slot to everyone who looks.
    Record readBack = blankSlot(9);
    readBack[8] = 0;
    writeFile(dir / "a.dat", programFile({{3, slot3}}));
    writeFile(dir / "b.dat", programFile({{3, slot3}, {9, readBack}}));
    Outcome r = ora({"diff", "a.dat", "b.dat"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

TEST_F(CliDiff, DamagedSlotIsADifferenceNamedOnStandardError)
{
    std::string a = programFile({{3, slot3}, {7, slot7}});
    // Slot 7's checksum byte again, so its record can no longer be trusted on this side.
    a[10 + 6 * 18 + 17] ^= 0x01;
    writeFile(dir / "a.dat", a);
    // The key 7 places the record, but its byte 0 is 12, so the right side of the row for slot 7
    // begins with 12.
    writeFile(dir / "b.dat", programFile({{7, slot12}}));
    // (slot 12's record in slot 7 shows its own number.) Damaged in both at
    // the same slot, with the same bytes: still nothing known to be the same.
    writeFile(dir / "a2.dat", a);
    struct {
        const char *other;
        std::vector<std::string> out;
        std::vector<std::string> err;
    } cases[] = {
        {"b.dat",
         {std::string(line3) + " |  3. Üres",
          " 7. Sérült (hibás ellenőrző összeg)" + std::string(76 - 35, ' ') + " | " + line12},
         {"ora: a.dat: hibás ellenőrző összegű programok: 7\n"}},
        {"a2.dat",
         {" 7. Sérült (hibás ellenőrző összeg)" + std::string(76 - 35, ' ') + " |  7. Sérült (hibás ellenőrző összeg)"},
         {"ora: a.dat: hibás ellenőrző összegű programok: 7\n", "ora: a2.dat: hibás ellenőrző összegű programok: 7\n"}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.other);
        Outcome r = ora({"diff", "a.dat", c.other});
        EXPECT_EQ(r.status, 1);
        // The whole output is compared, so against a2.dat the intact slot 3, equal in both files,
        // must not appear.
        EXPECT_EQ(textLines(r.out), c.out);
        for (auto &e : c.err)
            EXPECT_NE(r.err.find(e), std::string::npos) << r.err;
    }
}

} // namespace
