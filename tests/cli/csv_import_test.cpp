// Reading back the CSV that `ora list --csv` writes: real program files go
// out as CSV and come back byte for byte; bad rows are named with their
// line and reason, and then nothing is taken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "csv_import.h"
#include "csv_row.h"
#include "data/program_file.h"
#include "schedule_fixtures.h"
#include "file_contents.h"
#include "temp_folder.h"

using namespace rec;

namespace {

// Writes the header and then one row per slot in slot order, so slot n stands on line n + 1 of the
// text, which the status test at the end relies on. Slots count from 1 in the CSV and from 0 in
// s.r, hence the n - 1.
std::string csvOf(const Slots &s)
{
    std::string text = csvHeader();
    for (int n = 1; n <= programCount; ++n)
        text += csvRow(n, s.r[n - 1]);
    return text;
}

// The CSV with a last status column, every row ok.
std::string withStatus(const std::string &csv)
{
    std::string out;
    std::size_t a = 0;
    // a is 0 on the first line only, which gets the column's name; later lines get ok. Text after
    // the last '\n' would be dropped, so the CSV must end in one. This has to run before crlf():
    // afterwards the added field would land between the '\r' and the '\n'.
    for (std::size_t b; (b = csv.find('\n', a)) != std::string::npos; a = b + 1)
        out += csv.substr(a, b - a) + (a == 0 ? ",status\n" : ",ok\n");
    return out;
}

// Puts a '\r' before every '\n' without looking whether one is there already, so it is meant for
// text with plain line breaks.
std::string crlf(const std::string &csv)
{
    std::string out;
    for (char c : csv) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Slots as the editor and the controller leave them, besides programs: an
// empty slot confirmed in the editor (derived), one cleared from a daily
// program (its old bytes kept), one read back empty (repeat count 0).
Slots editorAndControllerEmpties()
{
    // Slots 3 and 12 hold ordinary programs, so the empty slots sit among real rows. Slot 5 stays
    // untouched, as the plain empty slot to compare with.
    Slots s{example3(), example12()};
    s.put(1, program(1, 8, 0, 0, 0, 0, 0, 0, 1, 0));
    // Day 8 makes the slot empty although its other fields stay filled. Its row shows them: 14:05,
    // Mindig (day 7), 14:05, Naponta, 3, and from the output mask 5, binary 101, the outputs 1 and
    // 3.
    s.put(2, program(2, 8, 14, 5, 7, 14, 5, 1, 3, 5));
    s.put(4, edited(blankSlot(4), sismetno, 0));
    return s;
}

// Each case goes through save, load, CSV, import and a second save. The two files are compared
// rather than the records in memory, so the check covers exactly what ends up on disk.
TEST(CsvImport, ProgramFilesComeBackByteForByte)
{
    std::vector<NamedSlots> cases = roundTripSlots();
    cases.push_back({"empty slots of the editor and the controller", editorAndControllerEmpties()});
    TempFolder dir;
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        // F as the program saves it, loaded back as the commands load it.
        const std::string f = dir / "f.dat", g = dir / "g.dat";
        ASSERT_EQ(saveProgramFile(f.c_str(), c.slots.r), saveOk);
        Slots loaded;
        bool accepted[programCount];
        ASSERT_EQ(loadProgramFile(f.c_str(), loaded.r, accepted), 0);
        const std::string csv = csvOf(loaded);
        // Four spellings of the same rows: as the list writes them, with a status column, with
        // CRLF line ends, and with a UTF-8 byte order mark, CRLF and status together. Each one
        // must lead back to the same file.
        for (const std::string &text : {csv, withStatus(csv), crlf(csv), "\xEF\xBB\xBF" + crlf(withStatus(csv))}) {
            const CsvImport in = csvImport(text);
            // errors[0] is read only if the assertion fails, because gtest evaluates the streamed
            // message just then; after a good import the list is empty and must not be indexed.
            // This needs a failed import to carry at least one error, which
            // BadRowsAreNamedWithTheirLineAndReason checks.
            ASSERT_TRUE(in.ok()) << in.errors[0].line << ": " << in.errors[0].reason;
            ASSERT_EQ(saveProgramFile(g.c_str(), in.records), saveOk);
            EXPECT_EQ(readFile(g), readFile(f));
        }
    }
}

// Made once by LibreOffice Calc from the list's CSV of programs.dat
// (tests/cli/spreadsheet_round_trip.sh --write-fixtures).
TEST(CsvImport, SpreadsheetFilesComeBackToTheirProgramFile)
{
    const char *source = std::getenv("ORA_SOURCE_DIR");
    // Has to end the test here: the next statement builds a std::string from the pointer, which
    // must not be null.
    ASSERT_NE(source, nullptr) << "run through ctest, which sets ORA_SOURCE_DIR";
    const std::string fixtures = std::string(source) + "/tests/cli/spreadsheet/";
    const std::string original = readFile(fixtures + "programs.dat");
    // A short or empty fixture fails here, before its bytes become the yardstick for the three
    // imports.
    ASSERT_EQ(original.size(), std::size_t(programFileSize));

    // The fixtures are of what the list writes today.
    Slots loaded;
    bool accepted[programCount];
    ASSERT_EQ(loadProgramFile((fixtures + "programs.dat").c_str(), loaded.r, accepted), 0);
    // Ties the fixture to the present format. When csvHeader() or csvRow() changes its output this
    // fails, and the spreadsheet copies have to be made again from the new text.
    EXPECT_EQ(readFile(fixtures + "programs.csv"), withStatus(csvOf(loaded)));

    TempFolder dir;
    const std::string back = dir / "back.dat";
    for (const char *name : {"programs.csv", "programs-windows1250.csv", "programs-utf8-bom.csv"}) {
        SCOPED_TRACE(name);
        const CsvImport in = csvImport(readFile(fixtures + name));
        ASSERT_TRUE(in.ok()) << in.errors[0].line << ": " << in.errors[0].reason;
        ASSERT_EQ(saveProgramFile(back.c_str(), in.records), saveOk);
        EXPECT_EQ(readFile(back), original);
    }
    // What makes them spreadsheet files, so that they keep testing it.
    const std::string windows1250 = readFile(fixtures + "programs-windows1250.csv");
    // In Windows-1250 the byte E9 is é and F5 is ő. The semicolons and the seconds in 08:30:00
    // also differ from the list's own output, which has commas and 08:30.
    EXPECT_NE(windows1250.find("3;H\xE9tf\xF5;08:30:00;"), std::string::npos);
    // With 0 as its start, rfind can match only at the front of the text, so a result of 0 means
    // that the file begins with the byte order mark and a header split by semicolons.
    EXPECT_EQ(readFile(fixtures + "programs-utf8-bom.csv").rfind("\xEF\xBB\xBFslot;on_day;", 0), 0u);
}

TEST(CsvImport, EmptySlotsOfTheEditorShowTheirBytes)
{
    // Without them a cleared slot could not come back: its repeat type is
    // nowhere else, not even in the controller bytes (status 0).
    Slots s = editorAndControllerEmpties();
    // The fields are blank as in an untouched slot, but the bytes are not all zero, so only the
    // last column tells this slot from slot 5 below.
    EXPECT_EQ(csvRow(1, s.r[0]), "1,Üres,,,,,,,,2D 00 00 00 01 00 00 2E\n");
    EXPECT_EQ(csvRow(2, s.r[1]), "2,Üres,14:05,Mindig,14:05,0,Naponta,3,1 3,30 4D 2A AD 53 00 00 A7\n");
    // Slots 4 and 5 have the same eight zero bytes. The repeat count 0 of slot 4 sets it apart, so
    // its fields are written out, while slot 5 with its default record gets blank ones.
    EXPECT_EQ(csvRow(4, s.r[3]), "4,Üres,00:00,Vasárnap,00:00,0,Nincs,0,,00 00 00 00 00 00 00 00\n");
    EXPECT_EQ(csvRow(5, s.r[4]), "5,Üres,,,,,,,,00 00 00 00 00 00 00 00\n");
    // Outputs beyond the three are not dropped, so such a row is refused.
    const Record odd = program(6, 1, 8, 0, 1, 9, 0, 0, 1, 0x15);
    // The mask 0x15 is binary 10101, which the row shows as outputs 1, 3 and 5.
    EXPECT_EQ(csvRow(6, odd.data()), "6,Hétfő,08:00,Hétfő,09:00,0,Nincs,1,1 3 5,07 80 07 BC 51 00 01 9C\n");
}

TEST(CsvImport, TimingReadBackFromTheControllerImportsAsTheEditorStoresIt)
{
    // The controller gives the seconds in its bytes alone; the row holds
    // them, and the import puts them where the editor does.
    const Record editor = example20();
    // The two records can differ in sismet alone, so the comparison at the end shows that the
    // import restores this field from the row.
    const Record readBack = edited(editor, sismet, 2);
    const CsvImport in = csvImport(csvHeader() + csvRow(20, readBack.data()));
    ASSERT_TRUE(in.ok()) << in.errors[0].reason;
    EXPECT_EQ(std::memcmp(in.records[19], editor.data(), recordLength), 0);
}

TEST(CsvImport, RowsAsPeopleEditThem)
{
    const std::string h = csvHeader();
    // Setting STATUS_RUN turns the status byte 11 into the 13 seen in the row below, and the
    // checksum rises by the same 2, from DB to DD. Both must be edited together, or the record
    // would not match its own bytes.
    const Record run = edited(edited(example3(), sstatus, 0x11 | STATUS_RUN), scrc, 0xDD);
    // Each text fills one slot, and want is the whole record expected there. As all recordLength
    // bytes are compared, the cases without controller bytes also check that those are derived
    // correctly.
    struct {
        const char *name;
        std::string text;
        int slot;
        Record want;
    } cases[] = {
        {"controller bytes left out are derived", h + "3,Hétfő,08:30,Hétfő,17:45,0,Naponta,3,1 3,\n", 3, example3()},
        {"STATUS_RUN kept from the column", h + "3,Hétfő,08:30,Hétfő,17:45,0,Naponta,3,1 3,07 9e 09 c9 53 00 13 dd\n", 3,
         run},
        {"quoted fields, blanks around them, one-digit times",
         h + "\"7\",\"Mindig\", 6:00 ,Mindig,22:15,0,\"Nincs\",1,2,\"01 68 05 37 21 00 09 CF\"\n", 7, example7()},
        {"outputs in any order", h + "45,Szerda,14:20,Szerda,16:00,0,Nincs,1,3 2,\n", 45, example45()},
        {"blank lines and no last line break", h + "\n12,Szombat,23:00,Vasárnap,01:30,0,Hetente,4,1 2 3,", 12,
         example12()},
        {"an empty row for a slot", h + "9,Üres,,,,,,,,\n", 9, blankSlot(9)},
    };
    for (auto &c : cases) {
        const CsvImport in = csvImport(c.text);
        ASSERT_TRUE(in.ok()) << c.name << ": " << in.errors[0].reason;
        EXPECT_EQ(std::memcmp(in.records[c.slot - 1], c.want.data(), recordLength), 0) << c.name;
        // Every other slot is the default empty record.
        for (int n = 1; n <= programCount; ++n)
            if (n != c.slot) {
                EXPECT_EQ(std::memcmp(in.records[n - 1], blankSlot(n).data(), recordLength), 0) << c.name << " " << n;
            }
    }
}

TEST(CsvImport, WhatSpreadsheetsAndPeopleWriteMeansTheSame)
{
    const std::string comma = csvHeader();
    // Ends in a single '\n', which the last case cuts off with size() - 1 to hang empty cells on
    // the header line.
    const std::string semicolon = csvHeader(';');
    const std::string tab = csvHeader('\t');
    // Leaves out controller_bytes but keeps status, so the two optional columns are shown to be
    // independent of each other.
    const std::string noBytes = "slot,on_day,on_time,off_day,off_time,timing_s,repeat,repeat_count,outputs,status\n";
    // However a row is spelled, the example's record must come out. So 23.00 and 8:30:00 are
    // times, 3-szor is the count 3, Mindig as a weekly count is 4 (example12 is written with 4 in
    // the test above), and ------ without repetition is 1, as in example7.
    struct {
        const char *name;
        std::string text;
        Slots want;
    } cases[] = {
        {"semicolons, a BOM, CRLF, seconds, outputs in a quoted field",
         "\xEF\xBB\xBF" + crlf(semicolon) + "3;Hétfő;8:30:00;Hétfő;17:45:00;0;Naponta;3;\"1;3\";\r\n", Slots{example3()}},
        {"tabs, any case, a dot in the time, the every-week word",
         tab + "12\tszombat\t23.00\tVASÁRNAP\t1:30\t0\thetente\tMindig\t1 2 3\t\n", Slots{example12()}},
        {"Windows-1250 and commas between outputs",
         semicolon + "3;H\xE9tf\xF5;08:30;H\xE9tf\xF5;17:45;0;Naponta;3-szor;1,3;\n"
                     "9;Cs\xFCt\xF6rt\xF6k;9:05;P\xE9ntek;7:00;0;Hetente;2-szer;;\n",
         Slots{example3(), example9()}},
        {"without accents, commas between outputs in quotes",
         comma + "3,hetfo,08:30,HETFO,17:45,0,naponta,3,\"1,3\",\n9,csutortok,09:05,pentek,07:00,0,hetente,2,,\n",
         Slots{example3(), example9()}},
        {"the no-repetition word of an every-day program",
         comma + "7,MINDIG,6.00,mindig,22.15,0,nincs,------,2,\n", Slots{example7()}},
        {"timing with seconds in the times", comma + "20,Péntek,12:00:00,Péntek,12:00:00,30,Hetente,2-szer,1,\n",
         Slots{example20()}},
        {"no controller bytes, a status OK in capitals and one left empty",
         noBytes + "3,Hétfő,08:30,Hétfő,17:45,0,Naponta,3,1 3,OK\n45,Szerda,14:20,Szerda,16:00,0,Nincs,1,2 3,\n",
         Slots{example3(), example45()}},
        {"columns in another order",
         "on_day,slot,outputs,on_time,off_day,off_time,timing_s,repeat,repeat_count\n"
         "Hétfő,3,1 3,08:30,Hétfő,17:45,0,Naponta,3\n",
         Slots{example3()}},
        {"trailing empty cells, blank rows of separators, blank trailing lines",
         semicolon.substr(0, semicolon.size() - 1) + ";;;\r\n3;Hétfő;08:30;Hétfő;17:45;0;Naponta;3;1 3;;;;\r\n"
                                                      ";;;;;;;;;;;;\r\n\r\n\r\n",
         Slots{example3()}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CsvImport in = csvImport(c.text);
        ASSERT_TRUE(in.ok()) << in.errors[0].line << ": " << in.errors[0].reason;
        // Covers the slots that the text does not name too, so a row put into the wrong slot is
        // noticed both there and where it is missing.
        for (int n = 1; n <= programCount; ++n)
            EXPECT_EQ(std::memcmp(in.records[n - 1], c.want.r[n - 1], recordLength), 0) << "slot " << n;
    }
}

TEST(CsvImport, BadRowsAreNamedWithTheirLineAndReason)
{
    const std::string h = csvHeader();
    // A complete, valid row for slot 3. Its last byte DB follows from the rest of the row, which
    // is why the case below that ends in DC is refused although it is well-formed hexadecimal.
    const std::string row3 = "3,Hétfő,08:30,Hétfő,17:45,0,Naponta,3,1 3,07 9E 09 C9 53 00 11 DB\n";
    // Two runs of dashes look alike here: seven in repeat are read as mode 3 and fail the range
    // 0-2, while six in repeat_count are the word for no repetition and fail because the program
    // repeats daily.
    struct {
        // A std::string because the UTF-16 case contains zero bytes, which would end a C string.
        // Its length is given by hand: 2 bytes of byte order mark and 4 letters of 2 bytes make
        // 10.
        std::string text;
        std::vector<std::pair<int, std::string>> errors;
    } cases[] = {
        {"", {{1, "hiányzik a fejléc"}}},
        {std::string("\xFF\xFEs\0l\0o\0t\0", 10),
         {{1, "a fájl UTF-16 kódolású; UTF-8 vagy Windows-1250 kódolású CSV kell"}}},
        {row3,
         {{1, "az első sor nem az ora list --csv fejléce (slot,on_day,on_time,off_day,off_time,timing_s,repeat,"
              "repeat_count,outputs,controller_bytes,status; az utolsó kettő elhagyható)"}}},
        {"slot,on_day\n" + row3, {{1, "hiányzik a fejlécből: on_time, off_day, off_time, timing_s, repeat, "
                                       "repeat_count, outputs"}}},
        {"slot,on_day,on_time,off_day,off_time,timing_s,repeat,repeat_count,outputs,note\n" + row3,
         {{1, "ismeretlen oszlop a fejlécben: note"}}},
        {"slot,on_day,on_time,off_day,off_time,timing_s,repeat,repeat_count,outputs,slot\n" + row3,
         {{1, "kétszer szerepel a fejlécben: slot"}}},
        {h + "3,Hétfőn,08:30,Hétfő,17:45,0,Naponta,3,1 3,\n",
         {{2, "ismeretlen bekapcsolási nap: Hétfőn (a nap: Hétfő ... Vasárnap, Mindig vagy Üres)"}}},
        {h + "3,Hétfő,08:30,Hétf,17:45,0,Naponta,3,1 3,\n",
         {{2, "ismeretlen kikapcsolási nap: Hétf (a nap: Hétfő ... Vasárnap, Mindig vagy Üres)"}}},
        {h + "3,Hétfő,8.5,Hétfő,17:45,0,Naponta,3,1 3,\n",
         {{2, "a bekapcsolás ideje nem ÓÓ:PP alakú: 8.5 (az idő: 8:30, 08:30, 8.30 vagy 8:30:00)"}}},
        {h + "3,Hétfő,08:30,Hétfő,17:45:30,0,Naponta,3,1 3,\n",
         {{2, "a kikapcsolás ideje 17:45:30: a program percre pontos, a másodperc csak 00 lehet"}}},
        {h + "3,Hétfő,08:30,Hétfő,17:45,fél,Naponta,3,1 3,\n",
         {{2, "az időzítés nem szám: fél (az időzítés: 0-59 másodperc)"}}},
        {h + "3,Hétfő,08:30,Hétfő,17:45,0,Naponta,sok,1 3,\n",
         {{2, "az ismétlések száma nem szám: sok (az ismétlések száma: 1-6, 1-szer ... 6-szor, heti ismétlésnél "
              "Mindig is)"}}},
        {h + "3,Hétfő,08:30,Hétfő,17:45,0,Naponta,Mindig,1 3,\n",
         {{2, "az ismétlések száma Mindig csak heti ismétlésnél lehet"}}},
        {h + "3,Hétfő,08:30,Hétfő,17:45,0,Naponta,------,1 3,\n",
         {{2, "az ismétlések száma ------ csak ismétlés nélkül lehet"}}},
        {h + "3,Hétfő,24:60,Hétfő,17:45,0,Naponta,3,1 3,\n",
         {{2, "a bekapcsolás órája 24, 0-23 lehet; a bekapcsolás perce 60, 0-59 lehet"}}},
        {h + "7,Mindig,06:00,Szerda,22:15,0,Nincs,1,2,\n",
         {{2, "a kikapcsolási nap 3, mindennapos programnál 7 kell"}}},
        {h + "3,Hétfő,08:30,Hétfő,17:45,30,Naponta,3,1 3,\n",
         {{2, "az időzítés 30 mp, pedig időzítés csak azonos be- és kikapcsolási időponttal lehet"}}},
        {h + "20,Péntek,12:00,Péntek,12:00,60,Hetente,2,1,\n", {{2, "az időzítés 60 mp, 0-59 lehet"}}},
        {h + "3,Hétfő,08:30,Hétfő,17:45,0,Havonta,3,1 3,\n",
         {{2, "ismeretlen ismétlés: Havonta (az ismétlés: Nincs, Naponta vagy Hetente)"}}},
        {h + "3,Hétfő,08:30,Hétfő,17:45,0,-------,3,1 3,\n", {{2, "az ismétlés módja 3, 0-2 lehet"}}},
        {h + "3,Hétfő,08:30,Hétfő,17:45,0,Naponta,7,1 3,\n",
         {{2, "az ismétlések száma 7, napi ismétlésnél 1-6 lehet"}}},
        {h + "3,Hétfő,08:30,Hétfő,17:45,0,Hetente,5,1 3,\n",
         {{2, "az ismétlések száma 5, heti ismétlésnél 1-4 lehet"}}},
        {h + "3,Hétfő,08:30,Hétfő,17:45,0,Naponta,3,1 4,\n",
         {{2, "ismeretlen kimenet: 1 4 (a kimenetek: 1, 2, 3 szóközzel, vesszővel vagy pontosvesszővel "
              "elválasztva, vagy üres)"}}},
        {h + "3,Hétfő,08:30,Hétfő,17:45,0,Naponta,3,1 3,07 9E 09 C9 53 00 11 DC\n",
         {{2, "a vezérlő bájtjai (07 9E 09 C9 53 00 11 DC) nem azok, amik a sor adataiból következnek "
               "(07 9E 09 C9 53 00 11 DB)"}}},
        {h + "3,Hétfő,08:30,Hétfő,17:45,0,Naponta,3,1 3,07 9E\n",
         {{2, "a vezérlő bájtjai nem nyolc hexadecimális bájt: 07 9E (nyolc kétjegyű hexadecimális szám "
              "szóközzel elválasztva, vagy üres: akkor a sor adataiból következnek)"}}},
        {h + "51,Üres,,,,,,,,\n", {{2, "a sorszám (slot) 51, 1-50 lehet"}}},
        {h + "x,Üres,,,,,,,,\n", {{2, "a sorszám (slot) x, 1-50 lehet"}}},
        {h + "3,Hétfő,08:30\n", {{2, "3 mező van a sorban, 10 kell"}}},
        {h + row3 + "\n" + row3, {{4, "a 3. program már szerepelt a 2. sorban"}}},
        {h + "9,Üres,,,,,,,,\n8,Üres,,,,,,,,\n7,Üres,,,,,,,,\n5,Üres,,,,,,,,\n5,Üres,,,,,,,,\n",
         {{6, "az 5. program már szerepelt az 5. sorban"}}},
        {h + "4,Üres,,,,,,,,00 00 00 00 00 00 00 01\n",
         {{2, "a vezérlő bájtjainak ellenőrző összege hibás: 00 00 00 00 00 00 00 01"}}},
        {h + "4,Üres,08:00,,,,,,,\n", {{2, "az üres program sorában vagy minden mező ki van töltve, vagy egyik sem"}}},
        {h + "3,\"Hétfő,08:30,Hétfő,17:45,0,Naponta,3,1 3,\n", {{2, "lezáratlan idézőjel"}}},
        {h + "3,\"Hétfő\"x,08:30,Hétfő,17:45,0,Naponta,3,1 3,\n", {{2, "szöveg az idézőjeles mező után"}}},
        // A quoted line break: the next row's line is counted on.
        {h + "3,\"Hét\nfő\",08:30,Hétfő,17:45,0,Naponta,3,1 3,\n7,Kedd,x,Kedd,01:00,0,Nincs,1,2,\n",
         {{2, "ismeretlen bekapcsolási nap: Hét\nfő (a nap: Hétfő ... Vasárnap, Mindig vagy Üres)"},
          {4, "a bekapcsolás ideje nem ÓÓ:PP alakú: x (az idő: 8:30, 08:30, 8.30 vagy 8:30:00)"}}},
        {withStatus(h + row3 + "4,Üres,,,,,,,,\n"), {}},
    };
    for (auto &c : cases) {
        const CsvImport in = csvImport(c.text);
        // Copied into pairs so that a single comparison covers the number, order, lines and
        // wording of the errors.
        std::vector<std::pair<int, std::string>> got;
        for (const CsvRowError &e : in.errors)
            got.push_back({e.line, e.reason});
        EXPECT_EQ(got, c.errors) << c.text;
        // Holds ok() to mean exactly that no error was recorded; the other tests depend on it when
        // they print errors[0].
        EXPECT_EQ(in.ok(), c.errors.empty());
    }
}

TEST(CsvImport, RowsWhoseStatusIsNotOkAreRefused)
{
    const std::string csv = withStatus(csvOf(examples()));
    std::string text = csv;
    auto mark = [&text](int slot, const char *status) {
        const std::string row = "\n" + std::to_string(slot) + ",";
        // The '\n' in front ties the number to the start of a row, so a "3," inside another row
        // does not match. Slot 1 has one as well, from the header line. The position is looked up
        // on every call because earlier replacements shift the text. The slot must be one that
        // csvOf() writes.
        const std::size_t at = text.find(row);
        const std::size_t end = text.find('\n', at + 1);
        // The two characters before the line break are the ok from withStatus(), so a slot can be
        // marked only once.
        text.replace(end - 2, 2, status);
    };
    mark(3, "damaged");
    mark(9, "missing");
    mark(12, "maybe");
    const CsvImport in = csvImport(text);
    // Ends the test if the count is wrong, since the checks after it index the list.
    ASSERT_EQ(in.errors.size(), 3u);
    EXPECT_EQ(in.errors[0].line, 4);
    EXPECT_EQ(in.errors[0].reason, "a program sérült (status damaged), nem tölthető be");
    EXPECT_EQ(in.errors[1].line, 10);
    EXPECT_EQ(in.errors[1].reason, "a program hiányzott a fájlból (status missing), nem tölthető be");
    EXPECT_EQ(in.errors[2].line, 13);
    EXPECT_EQ(in.errors[2].reason, "ismeretlen állapot: maybe (az állapot: ok vagy üres)");
    // A status column needs its header, and a row its status.
    EXPECT_EQ(csvImport(csvHeader() + "3,Üres,,,,,,,,,ok\n").errors.at(0).reason, "11 mező van a sorban, 10 kell");
}

} // namespace
