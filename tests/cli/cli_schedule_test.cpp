// `ora week`, `ora check` and `ora import` as the real program runs them on
// real files in a temporary folder: what they print, the files they write,
// their exit statuses and the question before a file is replaced.
#include "cli_runner.h"
#include "file_contents.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "data/program_file.h"
#include "schedule_fixtures.h"
#include "text_lines.h"
#include "week_chart_reading.h"
#include "xml_check.h"

using namespace clirun;

namespace {

// The image is built by programFileImage, so the tests use this result both as input files and as
// the bytes an import must produce.
std::string programFileBytes(const Slots &s)
{
    unsigned char image[programFileSize];
    programFileImage(image, s.r);
    // The length is passed explicitly because the image is binary: built from the pointer alone,
    // the string would end at the first zero byte.
    return std::string(reinterpret_cast<const char *>(image), sizeof image);
}

// Where slot n's byte i lies in the file.
std::size_t at(int slot, int byte) { return std::size_t(programFileHeader + (slot - 1) * recordLength + byte); }

// Each test gets its own temporary folder, and both ora() and the file helpers work inside it, so
// relative names such as ora.dat mean the same file to the test and to the program. The three
// aliases below only give the suites their names.
struct ScheduleFixture : ::testing::Test {
    TempFolder dir;
    // Runs the program without a terminal, with input as its standard input and env as extra
    // environment settings. Tests that need colour or a question call runOraOnTerminal instead.
    Outcome ora(const std::vector<std::string> &args, const std::string &input = {},
                std::vector<std::pair<std::string, std::string>> env = {})
    {
        Options o = inDir(dir.path);
        o.input = input;
        o.env = std::move(env);
        return runOra(args, o);
    }
    void write(const std::string &name, const Slots &s) { writeFile(dir / name, programFileBytes(s)); }
    // Tests compare this with a complete list in alphabetical order, so a leftover temporary file
    // or an unexpected output fails them as well as a missing one.
    std::vector<std::string> names() const { return folderEntries(dir.path); }
};

using CliWeek = ScheduleFixture;
using CliCheck = ScheduleFixture;
using CliImport = ScheduleFixture;

TEST_F(CliWeek, ExamplesAsAChartPipedAndOnATerminal)
{
    // The name matters: week, check and import fall back to ora.dat when the command line gives no
    // file for it.
    write("ora.dat", examples());
    Outcome r = ora({"week"}, {}, {{"LC_ALL", "C.UTF-8"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "colour in a pipe";
    const Chart c = readChart(r.out);
    ASSERT_EQ(c.cells.size(), 7u) << r.out;
    for (int d = 0; d < 7; ++d) {
        SCOPED_TRACE(weekDays[d]);
        const auto &rows = c.cells.at(weekDays[d]);
        ASSERT_EQ(rows.size(), 3u);
        // Slot 3 08:30-17:45 on outputs 1 and 3 Monday to Wednesday: cells 17-34 whole, half of 35.
        for (int k : {1, 3}) {
            // A cell is half an hour, so a time's cell is twice the hour, plus one from the half
            // hour on: 08:30 starts cell 17, and 17:45 lies in the middle of cell 35, which begins
            // at 17:30. Cell 16, ending at 08:30, must not be full.
            EXPECT_NE(rows.at(k)[16], "█") << k;
            // Comparing with d < 3 tests both ways: the whole pattern must be there on the first
            // three days and must not be there on the other four.
            EXPECT_EQ(rows.at(k)[17] == "█" && rows.at(k)[34] == "█" && rows.at(k)[35] == "▌", d < 3) << k;
        }
        // Slot 7 06:00-22:15 on output 2 every day.
        EXPECT_NE(rows.at(2)[11], "█");
        EXPECT_EQ(rows.at(2)[12], "█");
        // Cell 43 ends at 22:00 and cell 44 runs to 22:30, so an end at 22:15 fills the first
        // whole and the second by half.
        EXPECT_EQ(rows.at(2)[43], "█");
        EXPECT_EQ(rows.at(2)[44], "▌");
        const std::string &slots = c.slots.at(weekDays[d]);
        EXPECT_EQ(slots.find("3. 08:30-17:45 (1,3)") != std::string::npos, d < 3) << slots;
        EXPECT_NE(slots.find("7. 06:00-22:15 (2)"), std::string::npos) << slots;
    }

    // One output; and plain ASCII where the locale has no blocks.
    r = ora({"week", "--output", "2", "ora.dat"}, {}, {{"LC_ALL", "C"}});
    EXPECT_EQ(r.status, 0) << r.err;
    const Chart two = readChart(r.out);
    for (const char *day : weekDays) {
        ASSERT_EQ(two.cells.at(day).size(), 1u) << day;
        // The same cells as above, in the ASCII signs: # for a full cell and + for a half one.
        EXPECT_EQ(two.cells.at(day).at(2)[12], "#") << day;
        EXPECT_EQ(two.cells.at(day).at(2)[44], "+") << day;
    }

    // On a terminal in colour, unless NO_COLOR says otherwise.
    Options o = inDir(dir.path);
    // An empty NO_COLOR counts as not set, so this run must still be coloured.
    o.env = {{"LC_ALL", "C.UTF-8"}, {"TERM", "xterm"}, {"NO_COLOR", ""}};
    r = runOraOnTerminal({"week"}, o);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\x1b["), std::string::npos);
    // The empty entry stays in the list, so this step relies on the later of two entries with one
    // name taking effect.
    o.env.push_back({"NO_COLOR", "1"});
    r = runOraOnTerminal({"week"}, o);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

TEST_F(CliWeek, SvgIsWrittenWholeAndLabelsTheBarsThatDriveAnOutput)
{
    write("ora.dat", examples());
    // A picture already there is replaced without a question and without --yes, unlike the program
    // file that import writes.
    writeFile(dir / "week.svg", "old picture");
    Outcome r = ora({"week", "--svg", "week.svg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(names(), (std::vector<std::string>{"ora.dat", "week.svg"}));
    const std::string svg = readFile(dir / "week.svg");
    const xmlcheck::Document d = xmlcheck::read(svg);
    ASSERT_EQ(d.error, "") << svg.substr(0, 200);
    ASSERT_FALSE(d.elements.empty());
    EXPECT_EQ(d.elements[0].name, "svg");
    // A set, because a slot is labelled again for each bar it has. Slot 9 is in the examples too,
    // but it has no output, so its number must not appear.
    std::set<std::string> labels;
    for (const xmlcheck::Element &e : d.elements)
        if (e.name == "text" && e.attributes.count("class") && e.attributes.at("class") == "slot")
            labels.insert(e.text);
    EXPECT_EQ(labels, (std::set<std::string>{"3", "7", "12", "20", "45"}));

    // "-" is standard output; a place that takes no file is trouble, and no picture.
    r = ora({"week", "--svg", "-"});
    EXPECT_EQ(r.status, 0);
    // The same bytes as in the file: the picture does not depend on where it goes.
    EXPECT_EQ(r.out, svg);
    fs::create_directory(dir.path / "folder.svg");
    const struct {
        const char *target, *says;
    } refused[] = {
        {"folder.svg", "ora: folder.svg: nem menthető: ez egy mappa\n"},
        {"/dev/full", "ora: /dev/full: nem menthető: nem közönséges fájl\n"},
        {"gone/week.svg", "ora: gone/week.svg: nem menthető: No such file or directory\n"},
    };
    // The locale is fixed because one of the expected texts ends in the system's own error
    // message, which could otherwise come translated.
    for (const auto &t : refused) {
        r = ora({"week", "--svg", t.target}, {}, {{"LC_ALL", "C.UTF-8"}});
        EXPECT_EQ(r.status, 2) << t.target;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, t.says);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"folder.svg", "ora.dat", "week.svg"}));
}

TEST_F(CliWeek, SlotsLeftOutOfThePictureAreNamedAndExitOne)
{
    Slots s = examples();
    // Slot 5 has an impossible hour under a correct checksum, while slot 7 below has good data
    // under a wrong one. The two are reported in separate messages.
    s.put(5, program(5, 2, 24, 0, 2, 9, 0, 0, 1, 1));   // hour 24
    std::string damaged = programFileBytes(s);
    // The damage is done to the finished bytes, after the image is built. Flipping one bit always
    // changes the byte, whatever the checksum was, so the mismatch is certain.
    damaged[at(7, 17)] ^= 0x01;                          // slot 7's checksum
    writeFile(dir / "ora.dat", damaged);
    Outcome r = ora({"week"});
    // Status 1 means the command did its work but found something wrong in the data; the cases at
    // the end of this test, where it could not work at all, give 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ora: ora.dat: hibás ellenőrző összegű programok: 7\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ora: ora.dat: a képből kimaradt, hibás bájtú programok (részletek: ora check): 5\n"),
              std::string::npos)
        << r.err;
    // The rest is drawn; slot 7 is not.
    const Chart c = readChart(r.out);
    EXPECT_NE(c.slots.at("Hétfő").find("3. 08:30-17:45"), std::string::npos) << r.out;
    EXPECT_EQ(c.slots.at("Hétfő").find("7. "), std::string::npos) << r.out;

    struct {
        std::vector<std::string> args;
        const char *says;
    } trouble[] = {
        {{"week", "missing.dat"}, "ora: missing.dat: nem lehet megnyitni: No such file or directory"},
        {{"week", "--output", "4"}, "ora: week: a --output értéke 1, 2 vagy 3 lehet, nem 4"},
        {{"week", "--svg"}, "ora: week: "},
    };
    for (auto &t : trouble) {
        r = ora(t.args);
        EXPECT_EQ(r.status, 2) << t.says;
        EXPECT_EQ(r.out, "");
        // rfind with position 0 can match only at the very start, so this asks whether the message
        // begins with the expected text and leaves its remainder open.
        EXPECT_EQ(r.err.rfind(t.says, 0), 0u) << r.err;
    }
}

TEST_F(CliCheck, ExamplesGiveTheTwoOverlapsAndTheSlotThatDrivesNothing)
{
    write("ora.dat", examples());
    Outcome r = ora({"check"});
    // Findings are the command's result: they go to standard output and set status 1, while
    // standard error stays empty.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> l = textLines(r.out);
    ASSERT_EQ(l.size(), 3u) << r.out;
    EXPECT_EQ(l[0], "9. program: nem kapcsol semmit: nincs kimenete");
    // An overlap is the time both slots are on. On Wednesday slot 3 runs 08:30-17:45 and slot 7
    // 06:00-22:15, so the limits 14:20 and 16:00 in both lines are those of slot 45.
    EXPECT_EQ(l[1].rfind("3. és 45. program: a 3. kimeneten átfedés szerda 14:20-16:00", 0), 0u) << l[1];
    EXPECT_EQ(l[2].rfind("7. és 45. program: a 2. kimeneten átfedés szerda 14:20-16:00", 0), 0u) << l[2];

    write("one.dat", Slots{example3()});
    r = ora({"check", "one.dat"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

// The shipped examples/ora.dat holds the list's six examples, and README's
// commands on it print what README shows under them.
TEST_F(CliCheck, ReadmeExamplesOnTheShippedFilePrintWhatReadmeShows)
{
    const char *source = std::getenv("ORA_SOURCE_DIR");
    // Must stop the test here, since a path cannot be made from a null pointer.
    ASSERT_NE(source, nullptr);
    const fs::path top(source);
    EXPECT_EQ(readFile((top / "examples" / "ora.dat").string()), programFileBytes(examples()));

    struct Example {
        std::string command;
        std::vector<std::string> shown;
    };
    std::vector<Example> found;
    const std::string prompt = "$ ora ";
    for (const std::string &line : textLines(readFile((top / "README.md").string()))) {
        // Each command line or code fence starts a new entry, and the lines after it are collected
        // there. Fences and commands on other files get an empty command, so the prose after an
        // example lands in an entry that is skipped instead of in the example's expected output.
        if (line.rfind(prompt, 0) == 0 || line.rfind("```", 0) == 0) {
            found.push_back({line.find("examples/ora.dat") != std::string::npos && line.rfind(prompt, 0) == 0
                                 ? line : "", {}});
            continue;
        }
        if (!found.empty())
            found.back().shown.push_back(line);
    }
    std::set<std::string> commands;
    for (const Example &e : found) {
        if (e.command.empty())
            continue;
        // "$ ora ARGS [| head -N] [# remark]"
        std::string cmd = e.command.substr(prompt.size());
        // Without a remark find gives npos, and substr then keeps the whole line. The remark goes
        // first, so that the head count below is the last thing left.
        cmd = cmd.substr(0, cmd.find("  #"));
        // npos stands for no limit, as no output has more lines than that.
        std::size_t keep = std::string::npos;
        if (const std::size_t bar = cmd.find(" | head -"); bar != std::string::npos) {
            // 9 is the length of " | head -", so " | head -5" gives 5. The pipe is imitated by
            // cutting the output, since no shell runs the command.
            keep = std::stoul(cmd.substr(bar + 9));
            cmd = cmd.substr(0, bar);
        }
        std::vector<std::string> args;
        std::istringstream words(cmd);
        for (std::string w; words >> w;)
            args.push_back(w);
        commands.insert(args.at(0));
        // Run from the top of the source tree, where the relative path examples/ora.dat in the
        // commands leads to the shipped file.
        Options o = inDir(top);
        o.env = {{"LC_ALL", "C.UTF-8"}};
        const Outcome r = runOra(args, o);
        std::vector<std::string> out = textLines(r.out);
        if (out.size() > keep)
            out.resize(keep);
        // The exit status is not compared, because check ends with 1 on these examples.
        EXPECT_EQ(out, e.shown) << e.command;
        EXPECT_EQ(r.err, "") << e.command;
    }
    // Guards the loop itself: if the README's form changed and no command were recognised, nothing
    // above would have been compared.
    EXPECT_EQ(commands, (std::set<std::string>{"check", "week"}));
}

TEST_F(CliCheck, EachKindOfFindingInACraftedFile)
{
    Slots s{
        program(1, 1, 24, 0, 1, 9, 0, 0, 1, 1),             // hour out of range
        program(5, 2, 10, 0, 2, 10, 0, 0, 1, 1),            // on and off at one moment
        program(10, 4, 8, 0, 4, 9, 0, 0, 1, 2),             // two slots, one program
        program(11, 4, 8, 0, 4, 9, 0, 0, 1, 2),
        program(30, 3, 8, 0, 3, 10, 0, 0, 1, 1),            // an overlap
        program(31, 3, 9, 0, 3, 10, 0, 0, 1, 1),
    };
    Record mismatch = example3();                              // outputs in the controller bytes changed,
    mismatch[rec::sno] = 4;                                  // checksum right
    // The checksum is the low byte of the sum of the seven bytes before it: 07+9E+09+C9+53+00+11
    // is 1DB, giving DB. Raising 53 to 63 raises the sum by 10 hex, so the checksum goes to EB and
    // only the comparison with the program's data can notice the change.
    mismatch[rec::sfut] = static_cast<unsigned char>(mismatch[rec::sfut] + 0x10);
    mismatch[rec::scrc] = static_cast<unsigned char>(mismatch[rec::scrc] + 0x10);
    s.put(4, mismatch);
    std::string bytes = programFileBytes(s);
    bytes[at(8, 17)] ^= 0x01;                                // a damaged slot
    writeFile(dir / "crafted.dat", bytes);
    // at(49, 0) is where slot 49 would begin, so the cut leaves slots 1 to 48 whole and the last
    // two absent.
    writeFile(dir / "short.dat", bytes.substr(0, at(49, 0)));

    Outcome r = ora({"check", "crafted.dat"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    // The order is part of the test: damaged slots first, then findings on single slots by number,
    // then overlaps, then identical programs. Slots 10 and 11 run at the same times but are named
    // only as the same program, not as an overlap.
    const std::vector<std::string> want = {
        "8. program: hibás az ellenőrző összege, nem ellenőrizhető",
        "1. program: a bekapcsolás órája 24, 0-23 lehet",
        "4. program: a vezérlő bájtjai (07 9E 09 C9 63 00 11 EB) nem azok, amik a program adataiból következnek "
        "(07 9E 09 C9 53 00 11 DB)",
        "5. program: nem kapcsol semmit: ugyanakkor kapcsol be és ki (kedd 10:00), időzítés nélkül",
        "30. és 31. program: az 1. kimeneten átfedés szerda 09:00-10:00 (egyszerre kapcsolnak ki)",
        "10. és 11. program: ugyanaz a program",
    };
    EXPECT_EQ(textLines(r.out), want);

    r = ora({"check", "short.dat"});
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> l = textLines(r.out);
    // At least three, because the findings on the other crafted slots follow; stopping here also
    // keeps the indexing below in range.
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0], "8. program: hibás az ellenőrző összege, nem ellenőrizhető");
    EXPECT_EQ(l[1], "49. program: hiányzik, a fájl rövid");
    EXPECT_EQ(l[2], "50. program: hiányzik, a fájl rövid");

    fs::create_directory(dir.path / "folder.dat");
    for (const char *name : {"missing.dat", "folder.dat"}) {
        r = ora({"check", name});
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(std::string("ora: ") + name + ": nem lehet megnyitni", 0), 0u) << r.err;
    }
}

TEST_F(CliImport, ListCsvComesBackByteForByte)
{
    for (const NamedSlots &c : roundTripSlots()) {
        SCOPED_TRACE(c.name);
        write("f.dat", c.slots);
        std::error_code ec;
        // The previous round's g.dat has to go, or import would need a confirmation that it cannot
        // get without a terminal. The error code keeps a failed removal from throwing.
        fs::remove(dir.path / "g.dat", ec);
        const Outcome list = ora({"list", "--csv", "f.dat"});
        ASSERT_EQ(list.status, 0) << list.err;
        const Outcome r = ora({"import", "-", "g.dat"}, list.out);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(readFile(dir / "g.dat"), readFile(dir / "f.dat"));
        // The spreadsheet's form says the same.
        fs::remove(dir.path / "g.dat", ec);
        const Outcome excel = ora({"list", "--csv", "--excel", "f.dat"});
        ASSERT_EQ(excel.status, 0) << excel.err;
        // The expected text is derived from the plain list: a UTF-8 byte order mark, semicolons
        // for commas and CRLF line ends. Replacing every comma is right only while no field
        // contains one.
        std::string expected = "\xEF\xBB\xBF";
        for (const std::string &line : textLines(list.out)) {
            std::string row = line;
            std::replace(row.begin(), row.end(), ',', ';');
            expected += row + "\r\n";
        }
        EXPECT_EQ(excel.out, expected);
        // No switch tells import which form it gets; it has to recognise the mark and the
        // separator itself.
        const Outcome back = ora({"import", "-", "g.dat"}, excel.out);
        EXPECT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(readFile(dir / "g.dat"), readFile(dir / "f.dat"));
    }
    // From a file to the default name.
    writeFile(dir / "slots.csv", ora({"list", "--csv", "f.dat"}).out);
    // f.dat still holds the last set of the loop, and no ora.dat exists yet, so nothing is asked.
    const Outcome r = ora({"import", "slots.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(dir / "ora.dat"), readFile(dir / "f.dat"));
}

TEST_F(CliImport, BadRowsAreNamedByLineAndNothingIsWritten)
{
    write("f.dat", examples());
    std::string csv = ora({"list", "--csv", "f.dat"}).out;
    // Line 8 is slot 7's row; line 46 slot 45's.
    std::vector<std::string> l = textLines(csv);
    // A heading and 50 slots, so slot n is l[n] and stands on line n + 1 of the file.
    ASSERT_EQ(l.size(), 51u);
    l[7].replace(l[7].find("06:00"), 5, "26:00");
    // Only the first field is replaced, which turns slot 45 into 51, one past the last slot.
    l[45].replace(0, l[45].find(','), "51");
    std::string bad;
    for (const std::string &x : l)
        bad += x + "\n";
    writeFile(dir / "bad.csv", bad);
    writeFile(dir / "old.dat", "the old file");
    for (const char *target : {"old.dat", "new.dat"}) {
        // With --yes the question is out of the way, so it is the bad rows alone that keep the
        // file from being written. Both rows must be named in one run: reading goes on after the
        // first error.
        Outcome r = ora({"import", "bad.csv", target, "--yes"});
        EXPECT_EQ(r.status, 1) << target;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("ora: bad.csv:8: a bekapcsolás órája 26, 0-23 lehet\n"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("ora: bad.csv:46: "), std::string::npos) << r.err;
    }
    EXPECT_EQ(readFile(dir / "old.dat"), "the old file");
    EXPECT_EQ(names(), (std::vector<std::string>{"bad.csv", "f.dat", "old.dat"}));

    struct {
        std::vector<std::string> args;
        const char *says;
    } trouble[] = {
        {{"import", "missing.csv"}, "ora: missing.csv: nem lehet megnyitni: No such file or directory"},
        {{"import", "/dev/zero"}, "ora: /dev/zero: nem lehet megnyitni: nem közönséges fájl"},
        {{"import"}, "ora: import: hiányzik a fájl neve"},
    };
    for (auto &t : trouble) {
        Outcome r = ora(t.args);
        EXPECT_EQ(r.status, 2) << t.says;
        EXPECT_EQ(r.err.rfind(t.says, 0), 0u) << r.err;
    }
    // None of these commands names a target, so ora.dat is the file a failed import could have
    // left behind.
    EXPECT_FALSE(fs::exists(dir.path / "ora.dat"));
}

TEST_F(CliImport, AnExistingFileIsReplacedOnlyOnceConfirmed)
{
    write("f.dat", examples());
    const std::string csv = ora({"list", "--csv", "f.dat"}).out;
    writeFile(dir / "slots.csv", csv);
    // A valid program file with other contents than the CSV, so that kept and replaced can be told
    // apart.
    const std::string old = programFileBytes(Slots{example12()});
    const std::string wanted = readFile(dir / "f.dat");
    writeFile(dir / "ora.dat", old);

    // No terminal to ask on: from a pipe, and with the CSV on standard input.
    Outcome r = ora({"import", "slots.csv"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
    r = ora({"import", "-"}, csv);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(dir / "ora.dat"), old);

    // Asked on a terminal: no leaves it, yes replaces it.
    Options o = inDir(dir.path);
    r = runOraOnTerminal({"import", "slots.csv"}, o, "[i/N]", "n\n");
    // Saying no ends with 1, while the runs above that could not ask end with 2.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("ora.dat: a fájl már létezik"), std::string::npos) << r.out;
    EXPECT_EQ(readFile(dir / "ora.dat"), old);
    r = runOraOnTerminal({"import", "slots.csv"}, o, "[i/N]", "i\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(readFile(dir / "ora.dat"), wanted);

    // The old contents are put back, or the last comparison would pass on the file the previous
    // step wrote.
    writeFile(dir / "ora.dat", old);
    r = ora({"import", "-", "--yes"}, csv);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(dir / "ora.dat"), wanted);

    // A folder in the file's place is refused before anything is asked.
    fs::create_directory(dir.path / "folder.dat");
    r = ora({"import", "slots.csv", "folder.dat", "--yes"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "ora: folder.dat: nem menthető: ez egy mappa\n");
}

} // namespace
