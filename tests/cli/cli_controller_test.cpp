// The commands that talk to the controller, run as the real build/ora
// against the simulator on a real pseudo-terminal: every outcome with its
// exit status and the line on standard error, the files they leave, what
// reached the line. What takes long only by the clock (no controller on the
// line, a line held by another program, a line full of noise) runs the
// command line's own entry on a test clock.
#include "cli_runner.h"
#include "data/program_file.h"
#include "device_holder.h"
#include "program_records.h"
#include "schedule_fixtures.h"
#include "serial_line_fixture.h"
#include "sim_process.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/inotify.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <cstring>
#include <ctime>
#include <map>
#include <regex>
#include <sstream>
#include <thread>
#include <tuple>

namespace {

using clirun::Outcome;

// Records as ora.dat carries them: hours and minutes in packed BCD.
const Record slot3 = {0x03, 0x01, 0x08, 0x30, 0x01, 0x17, 0x45, 0x01, 0x03,
                      0x05, 0x07, 0x9E, 0x09, 0xC9, 0x53, 0x00, 0x11, 0xDB};
const Record slot7 = {0x07, 0x07, 0x06, 0x00, 0x07, 0x22, 0x15, 0x00, 0x01,
                      0x02, 0x01, 0x68, 0x05, 0x37, 0x21, 0x00, 0x09, 0xCF};
const char *line3 = " 3. Hétfő  8.30-tól     - Hétfő 17.45-ig    , 3 napig     ,1.[*] 2.[-] 3.[*]";

int lineCount(const std::string &s)
{
    return int(std::count(s.begin(), s.end(), '\n'));
}

class CliController : public ::testing::Test {
protected:
    TempFolder dir;
    SimProcess sim{dir};

    // A failure shows what the controller saw.
    void TearDown() override
    {
        if (HasFailure())
            std::fprintf(stderr, "simulator log:\n%s\n", sim.log().c_str());
    }

    void startSim(std::vector<std::string> switches = {})
    {
        switches.insert(switches.begin(), "--fast");
        ASSERT_EQ(sim.start(switches), "");
    }

    // ora with COM2 (the default port, as without hom.cfg) on the simulator.
    Outcome ora(const std::vector<std::string> &args, const std::string &input = {})
    {
        clirun::Options o = clirun::inDir(dir.path);
        o.env = {{"ORA_COM2", sim.pty()}};
        o.input = input;
        return clirun::runOra(args, o);
    }

    // The same command on a test clock, with COM2 on the device given.
    Outcome oraOnTestClock(const std::string &device, const std::vector<std::string> &args,
                           const std::function<void(TestClock &)> &prepare = {})
    {
        clirun::Options o = clirun::inDir(dir.path);
        o.env = {{"ORA_COM2", device}};
        return clirun::runCliOnTestClock(args, o, prepare);
    }

    std::string file(const std::string &name) const { return dir / name; }
    int framesReceived() const { return int(sim.received().size()); }

    // What the controller took before a clock read run now: anything that
    // reached the line earlier is logged ahead of the read's 0B, which a
    // program that has exited may not yet be.
    std::vector<std::string> receivedBeforeAClockRead()
    {
        EXPECT_EQ(ora({"clock"}).status, 0) << sim.log();
        std::vector<std::string> rx = sim.received();
        while (!rx.empty() && rx.back() == "0B")
            rx.pop_back();
        return rx;
    }
};

TEST_F(CliController, ClockReadPrintsTheControllersClock)
{
    startSim();
    const std::time_t before = std::time(nullptr);
    Outcome r = ora({"clock"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.out, m, std::regex("(\\d{4})-(\\d\\d)-(\\d\\d) (\\S+) (\\d\\d):(\\d\\d)\n")))
        << r.out;
    // The simulator's clock runs on the PC's until a clock frame sets it.
    std::tm t {};
    localtime_r(&before, &t);
    EXPECT_EQ(std::stoi(m[1]), t.tm_year + 1900);
    EXPECT_EQ(std::stoi(m[2]), t.tm_mon + 1);
    const char *days[] = {"Vasárnap", "Hétfő", "Kedd", "Szerda", "Csütörtök", "Péntek", "Szombat"};
    EXPECT_EQ(m[4], days[t.tm_wday]);
}

TEST_F(CliController, ClockSetSendsThePcsTimeAndTheReadGivesItBack)
{
    // A controller an hour and a half behind, as after a summer-time change.
    clirun::writeFile(sim.statePath(), "ora-sim state 1\nclock-offset -5400\n");
    startSim();
    Outcome set = ora({"clock", "--set"});
    EXPECT_EQ(set.status, 0) << set.err;
    Outcome read = ora({"clock"});
    EXPECT_EQ(read.status, 0) << read.err;
    const std::regex moment("(\\d{4}-\\d\\d-\\d\\d \\S+) (\\d\\d):(\\d\\d)\n");
    std::smatch ms, mr;
    ASSERT_TRUE(std::regex_search(set.out, ms, moment)) << set.out;
    ASSERT_TRUE(std::regex_search(read.out, mr, moment)) << read.out;
    EXPECT_EQ(set.out.rfind("Beállítási adatok feltöltve: ", 0), 0u) << set.out;
    // The controller now says the PC's moment, unless a minute turned in between.
    const int setMin = std::stoi(ms[2]) * 60 + std::stoi(ms[3]);
    const int readMin = std::stoi(mr[2]) * 60 + std::stoi(mr[3]);
    EXPECT_TRUE(readMin == setMin || readMin == (setMin + 1) % 1440) << set.out << read.out;
    if (readMin == setMin) {
        EXPECT_EQ(ms[1], mr[1]);
    }
}

TEST_F(CliController, ClockThatIsNoMomentIsShownCalledInvalidAndExitsOne)
{
    // A sound reply (right checksum) of a clock that lost its power or was
    // never set: what it says is shown, and how to put it right.
    struct {
        const char *fault;
        const char *shows;
        const char *why;
    } simulated[] = {
        {"--bad-month", "\\d{4}-13-\\d\\d \\S+ \\d\\d:\\d\\d\n", "a hónap 13, 1-12 lehet"},
        {"--bad-weekday", "\\d{4}-\\d\\d-\\d\\d \\? \\d\\d:\\d\\d\n", "a hét napja 7, 0-6 lehet"},
    };
    for (auto &c : simulated) {
        SCOPED_TRACE(c.fault);
        startSim({c.fault});
        Outcome r = ora({"clock"});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(std::regex_match(r.out, std::regex(c.shows))) << r.out;
        EXPECT_EQ(r.err, std::string("ora: a vezérlő órája érvénytelen (") + c.why + "): állítsa be: ora clock --set\n");
        sim.stop();
    }
    // Replies the simulator does not make, from a controller played here:
    // minute, hour, day, month, century, year, weekday.
    struct {
        std::vector<unsigned char> clock;
        const char *shows;
        const char *why;
    } played[] = {
        {{0x5A, 0x14, 0x21, 0x03, 0x20, 0x26, 0x02}, "2026-03-21 Kedd 14:5A\n", "a perc 5A, nem decimális számjegyek"},
        {{0x30, 0x24, 0x00, 0x03, 0x20, 0x26, 0x02}, "2026-03-00 Kedd 24:30\n", "a nap 00, 1-31 lehet, az óra 24, 0-23 lehet"},
        {{0x30, 0x14, 0x31, 0x04, 0x20, 0x26, 0x02}, "2026-04-31 Kedd 14:30\n", "a hónapnak nincs 31. napja"},
        {{0x30, 0x14, 0x29, 0x02, 0x20, 0x24, 0x04}, "2024-02-29 Csütörtök 14:30\n", nullptr},
    };
    for (auto &c : played) {
        SCOPED_TRACE(c.shows);
        Pty line;
        ASSERT_FALSE(line.slave.empty());
        std::vector<unsigned char> reply = {0xAA};
        unsigned sum = 0;
        for (unsigned char b : c.clock) {
            reply.push_back(b);
            sum += b;
        }
        reply.push_back(static_cast<unsigned char>(sum));
        Outcome r = oraOnTestClock(line.slave, {"clock"}, [&line, reply](TestClock &clock) {
            // Lives as long as the child: cliMain ends it with _exit.
            new Controller(line, clock, [&line, reply, answered = false](unsigned char b, std::size_t) mutable {
                if (b == 0x0B && !answered) {
                    line.put(reply);
                    answered = true;
                }
            });
        });
        EXPECT_EQ(r.out, c.shows);
        if (c.why) {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, std::string("ora: a vezérlő órája érvénytelen (") + c.why + "): állítsa be: ora clock --set\n");
        } else {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
        }
    }
}

TEST_F(CliController, ClockFailuresExitByKindWithOneLineSayingWhatToCheck)
{
    struct {
        std::vector<std::string> sim;
        std::vector<std::string> args;
        int status;
        const char *says;
    } cases[] = {
        {{"--bad-clock-crc"}, {"clock"}, 1, "a vezérlő órájának válasza hibás (ellenőrző összeg)"},
        {{"--bad-ack"}, {"clock", "--set"}, 1, "a vezérlő nem nyugtázta az óra beállítását"},
        {{"--mute"}, {"clock"}, 2, "a vezérlő nem válaszol: COM2 ("},
    };
    for (auto &c : cases) {
        startSim(c.sim);
        Outcome r = ora(c.args);
        EXPECT_EQ(r.status, c.status) << c.says;
        EXPECT_EQ(r.out, "") << c.says;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_EQ(r.err.rfind("ora: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        sim.stop();
    }
}

TEST_F(CliController, LineSettingsComeFromHomCfgUnlessOverridden)
{
    startSim({"--speed", "9600", "--format", "8N1"});
    // hom.cfg: 9600 bit/s, COM2, 8N1: as the simulator listens.
    clirun::writeFile(file("hom.cfg"), std::string("\x04\x01\x00", 3));
    EXPECT_EQ(ora({"clock"}).status, 0);
    // One stop bit more than the line: every byte garbled, no answer.
    Outcome wrong = ora({"clock", "--format", "8N2"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("COM2 (" + sim.pty() + ", 9600 bit/s, 8N2)"), std::string::npos) << wrong.err;
    // Without hom.cfg the defaults, 4800 bit/s 8E2, set right by options.
    std::filesystem::remove(file("hom.cfg"));
    EXPECT_EQ(ora({"clock", "--speed", "9600", "--format", "8n1", "--port", "com2"}).status, 0);
}

TEST_F(CliController, PortThatCannotBeUsedIsNamedWithItsDevice)
{
    clirun::Options o = clirun::inDir(dir.path);
    o.env = {{"ORA_COM3", dir / "no-such-adapter"}, {"ORA_COM1", dir.path.string()}};
    struct {
        std::vector<std::string> args;
        const char *says;
    } cases[] = {
        {{"clock", "--port", "COM3"}, "COM3: "},
        {{"fetch", "--port", "COM3", "x.dat"}, "Az eszköz nem található. Ellenőrizze a portot (--port, hom.cfg), a ports fájlt és az ORA_COM3 változót (ora ports)."},
        {{"clock", "--port", "COM1"}, "COM1: "},
    };
    for (auto &c : cases) {
        Outcome r = clirun::runOra(c.args, o);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "x.dat"));
}

TEST_F(CliController, BadLineOptionsAreUsageErrorsBeforeAnythingIsSent)
{
    startSim();
    std::filesystem::create_directory(file("folder"));
    struct {
        std::vector<std::string> args;
        const char *says;
    } cases[] = {
        {{"clock", "--port", "COM5"}, "érvénytelen port: COM5 (COM1, COM2, COM3 vagy COM4)"},
        {{"clock", "--port", "0"}, "érvénytelen port: 0"},
        {{"fetch", "x.dat", "--speed", "300"}, "érvénytelen sebesség: 300 (600, 1200, 2400, 4800 vagy 9600)"},
        {{"send", "--format=7E1", "x.dat"}, "érvénytelen formátum: 7E1 (8N1, 8N2, 8E1, 8E2, 8O1 vagy 8O2)"},
        {{"seeprom", "--port"}, "seeprom: a kapcsoló értéke hiányzik: --port"},
        {{"clock", "now"}, "clock: fölösleges argumentum: now"},
        {{"send"}, "send: hiányzik a fájl neve"},
        {{"fetch"}, "fetch: hiányzik a fájl neve"},
        {{"clock", "--verify"}, "clock: ismeretlen kapcsoló: --verify"},
        {{"send", "missing.dat", "--yes"}, "missing.dat: nem lehet megnyitni: No such file or directory"},
        {{"fetch", "no/such/folder/x.dat"}, "no/such/folder/x.dat: nem menthető: No such file or directory"},
        {{"fetch", "folder"}, "folder: nem menthető: ez egy mappa"},
        {{"fetch", "folder/"}, "folder/: nem menthető: ez egy mappa"},
        {{"fetch", "new/"}, "new/: nem menthető: No such file or directory"},
        {{"clock", "--wait", "soon"}, "érvénytelen várakozási idő: soon (másodperc, 0-86400)"},
        {{"seeprom", "--yes", "--wait=-1"}, "érvénytelen várakozási idő: -1"},
        {{"send", "--wait", "86401", "x.dat"}, "érvénytelen várakozási idő: 86401"},
        {{"list", "--wait", "5"}, "list: ismeretlen kapcsoló: --wait"},
    };
    for (auto &c : cases) {
        Outcome r = ora(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_TRUE(receivedBeforeAClockRead().empty()) << sim.log();
}

TEST_F(CliController, SendFetchAndDiffRoundTrip)
{
    startSim();
    clirun::writeFile(file("mine.dat"), programFile({{3, slot3}, {7, slot7}}));
    Outcome send = ora({"send", "--yes", "mine.dat"});
    EXPECT_EQ(send.status, 0) << send.err;
    EXPECT_EQ(send.out, "");
    // Not a terminal: one plain line per slot.
    EXPECT_EQ(lineCount(send.err), 50) << send.err;
    EXPECT_NE(send.err.find("Program átküldés:  3. program: OK\n"), std::string::npos) << send.err;
    EXPECT_NE(send.err.find("Program átküldés: 50. program: OK\n"), std::string::npos);
    // The frame of slot 3 as the controller received it.
    const auto rx = sim.received();
    EXPECT_NE(std::find(rx.begin(), rx.end(), "02 01 08 30 01 17 45 01 03 05 07 9E 09 C9 53 00 11 DB"), rx.end());

    Outcome fetch = ora({"fetch", "back.dat"});
    EXPECT_EQ(fetch.status, 0) << fetch.err;
    EXPECT_NE(fetch.err.find("Program olvasás: 50. program: Rendben\n"), std::string::npos) << fetch.err;
    const std::string back = clirun::readFile(file("back.dat"));
    ASSERT_EQ(back.size(), 910u);
    EXPECT_EQ(back.substr(10 + 2 * 18, 18), std::string(reinterpret_cast<const char *>(slot3.data()), 18));
    Outcome diff = ora({"diff", "mine.dat", "back.dat"});
    EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
}

TEST_F(CliController, SendVerifyReportsEverySlotThatDiffers)
{
    startSim();
    clirun::writeFile(file("mine.dat"), programFile({{3, slot3}, {7, slot7}}));
    Outcome good = ora({"send", "--verify", "--yes", "mine.dat"});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.out, "");
    sim.stop();
    // A controller that gives slot 3 back starting on day 11: read back empty.
    startSim({"--bad-start", "3"});
    Outcome bad = ora({"send", "--verify", "--yes", "mine.dat"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, std::string(line3) + " |  3. Üres" + std::string(68, ' ') + "\n");
    EXPECT_NE(bad.err.find("ora: a visszaolvasott programok eltérnek: 3\n"), std::string::npos) << bad.err;
}

TEST_F(CliController, SendFailures)
{
    clirun::writeFile(file("mine.dat"), programFile({{3, slot3}}));
    std::string damaged = programFile({{3, slot3}});
    damaged[10 + 2 * 18 + 17] ^= 1;
    clirun::writeFile(file("damaged.dat"), damaged);
    struct {
        std::vector<std::string> sim;
        std::vector<std::string> args;
        int status;
        const char *says;
        bool sendsNothing = false;
        const char *alsoSays = nullptr;
    } cases[] = {
        {{"--bad-ack"}, {"send", "--yes", "mine.dat"}, 1, "ora: a vezérlő nem nyugtázta ezeket a programokat: 1-50\n"},
        {{"--drop-after", "100"}, {"send", "--yes", "mine.dat"}, 2, "ora: az átküldés megszakadt a", false,
         "programnál: a vezérlőben most régi és új programok vannak vegyesen\n"},
        {{}, {"send", "--yes", "damaged.dat"}, 1, "ora: damaged.dat: a sérült fájlt nem küldöm el\n", true},
        // A script that did not say --yes: nothing is guessed, nothing sent.
        {{}, {"send", "mine.dat"}, 2, "a --yes kapcsoló adja meg a választ", true},
    };
    for (auto &c : cases) {
        std::filesystem::remove(sim.logPath());
        startSim(c.sim);
        Outcome r = ora(c.args);
        EXPECT_EQ(r.status, c.status) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        if (c.alsoSays) {
            EXPECT_NE(r.err.find(c.alsoSays), std::string::npos) << r.err;
        }
        if (c.sendsNothing) {
            EXPECT_TRUE(receivedBeforeAClockRead().empty()) << sim.log();
        }
        sim.stop();
    }
}

TEST_F(CliController, FetchThatEndsEarlyLeavesTheFileAsItWas)
{
    const std::string old = programFile({{3, slot3}});
    struct {
        std::vector<std::string> sim;
        int status;
        const char *says;
    } cases[] = {
        {{"--bad-slot-crc", "4:3,9:3"}, 1, "ora: az olvasás: hat hibás válasz a vezérlőtől (a 9. programnál)"},
        {{"--drop-after", "20"}, 2, "ora: az olvasás megszakadt a"},
    };
    for (auto &c : cases) {
        clirun::writeFile(file("keep.dat"), old);
        startSim(c.sim);
        Outcome r = ora({"fetch", "keep.dat"});
        EXPECT_EQ(r.status, c.status) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(clirun::readFile(file("keep.dat")), old) << c.says;
        sim.stop();
    }
    // Nor is a new file left behind, whole or in part.
    for (auto &e : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename().string().find("keep.dat."), std::string::npos) << e.path();
}

// Controllers whose replies come twice, late, split or with a stray byte,
// at both ends of the speed range. A reply names no slot, so the read must
// keep its requests and the replies in step: it either gives every slot its
// own program or fails and leaves the file as it was, never a table shifted
// by a reply.
struct ReplyFault {
    const char *name;
    std::vector<std::string> sim;
    enum Outcome { fails, succeeds, either } outcome;
};

const ReplyFault replyFaults[] = {
    {"TwiceBackToBack", {"--double-reply", "10"}, ReplyFault::fails},
    {"TwiceAfterHalfAReply", {"--double-reply-gap", "10"}, ReplyFault::fails},
    // Only the watch after the last reply can see this one.
    {"LastTwiceAfterHalfAReply", {"--double-reply-gap", "50"}, ReplyFault::fails},
    {"Late850ms", {"--late-reply", "10:850"}, ReplyFault::succeeds},
    {"Late2s", {"--late-reply", "10:2000"}, ReplyFault::succeeds},
    {"SplitBy200ms", {"--split-reply", "10"}, ReplyFault::succeeds},
    {"StrayByteInside", {"--stray-in-reply", "10"}, ReplyFault::succeeds},
    // Cannot be told from a reply out of step: it may fail the read.
    {"StrayByteBetween", {"--stray-after-reply", "10"}, ReplyFault::either},
};

class FaultyReplies : public CliController,
                      public ::testing::WithParamInterface<std::tuple<const char *, ReplyFault>> {};

TEST_P(FaultyReplies, ReadBackGivesEverySlotItsOwnProgramOrFails)
{
    const auto &[speed, fault] = GetParam();
    // Every slot a program of its own, so that a shift shows.
    const Slots sent = fullSlots();
    ASSERT_EQ(saveProgramFile(file("sent.dat").c_str(), sent.r), saveOk);
    startSim();
    Outcome send = ora({"send", "--yes", "sent.dat"});
    ASSERT_EQ(send.status, 0) << send.err;
    sim.stop();

    const std::string old = programFile({{3, slot3}});
    clirun::writeFile(file("keep.dat"), old);
    std::vector<std::string> switches = {"--speed", speed, "--format", "8N1"};
    switches.insert(switches.end(), fault.sim.begin(), fault.sim.end());
    ASSERT_EQ(sim.start(switches), "");
    Outcome r = ora({"fetch", "--speed", speed, "--format", "8N1", "keep.dat"});
    if (fault.outcome == ReplyFault::fails || (fault.outcome == ReplyFault::either && r.status != 0)) {
        EXPECT_EQ(r.status, 1) << r.err << sim.log();
        EXPECT_NE(r.err.find("ora: az olvasás: a vezérlő válaszai elcsúsztak a kérésekhez képest (észlelve "),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(clirun::readFile(file("keep.dat")), old);
    } else {
        EXPECT_EQ(r.status, 0) << r.err << sim.log();
        Outcome diff = ora({"diff", "sent.dat", "keep.dat"});
        EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AtBothEnds, FaultyReplies, ::testing::Combine(::testing::Values("600", "9600"), ::testing::ValuesIn(replyFaults)),
    [](const ::testing::TestParamInfo<FaultyReplies::ParamType> &info) {
        return std::string(std::get<1>(info.param).name) + "At" + std::get<0>(info.param);
    });

TEST_F(CliController, FetchUnderAFileSizeLimitSaysItCannotWriteAndWhatItLeft)
{
    const std::string old = programFile({{3, slot3}});
    clirun::writeFile(file("keep.dat"), old);
    startSim();
    clirun::Options o = clirun::inDir(dir.path);
    o.env = {{"ORA_COM2", sim.pty()}};
    o.fileSizeLimit = 0;
    struct {
        const char *name;
        const char *says;
    } cases[] = {
        {"keep.dat", "ora: keep.dat: az írás nem sikerült: a fájlméret-korlát nem engedi (ulimit -f); a régi fájl "
                     "változatlan\n"},
        // No old file to speak of.
        {"new.dat", "ora: new.dat: az írás nem sikerült: a fájlméret-korlát nem engedi (ulimit -f); a fájl nem jött "
                    "létre\n"},
    };
    for (auto &c : cases) {
        Outcome r = clirun::runOra({"fetch", c.name}, o);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_EQ(clirun::readFile(file("keep.dat")), old);
    EXPECT_FALSE(std::filesystem::exists(file("new.dat")));
    for (auto &e : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename().string().find(".save-"), std::string::npos) << e.path();
    sim.stop();
}

TEST_F(CliController, FetchNamesEverySlotItSavedEmptyForImplausibleData)
{
    // Slots 4 and 9 come back starting on day 11: sound replies, no program.
    startSim({"--bad-start", "4,9"});
    Outcome r = ora({"fetch", "back.dat"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ora: a 4. program adatai érvénytelenek, üresként mentve\n"
                         "ora: a 9. program adatai érvénytelenek, üresként mentve\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("ora: a 3. program"), std::string::npos) << r.err;
    // Saved all the same, those two as empty slots.
    Outcome list = ora({"list", "back.dat"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("\n 4. Üres\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("\n 9. Üres\n"), std::string::npos) << list.out;
}

TEST_F(CliController, SeepromStoresEverySlotOrSaysWhereItStopped)
{
    struct {
        std::vector<std::string> sim;
        int status;
        const char *says;
    } cases[] = {
        {{}, 0, "Program beírás SEEPROM-ba: 50. program: Rendben...\n"},
        {{"--no-echo"}, 1, "ora: a SEEPROM-írás: Hiba a letöltés közben (az 1. programnál): a vezérlő hat küldésre "
                           "sem adta vissza a program sorszámát (nem jött visszhang)\n"},
        {{"--no-89"}, 1, "ora: a SEEPROM-írás: Hiba a letöltés közben (az 1. programnál): a vezérlő nem jelezte, hogy "
                         "a programot beírta\n"},
        {{"--bad-verify"}, 1, "ora: a SEEPROM-írás: Hiba a letöltés közben (az 1. programnál): a vezérlő beírta a "
                              "programot, de nem jelezte, hogy az ellenőrzése sikerült\n"},
    };
    for (auto &c : cases) {
        startSim(c.sim);
        Outcome r = ora({"seeprom", "--yes"});
        EXPECT_EQ(r.status, c.status) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        sim.stop();
    }
}

// Runs `ora ARGS...` as runOra does, and sends it `sig` once its standard
// error shows `when`.
Outcome runAndSignalWhen(const std::vector<std::string> &args, const clirun::Options &o, const std::string &when,
                         int sig)
{
    bool sent = false;
    return clirun::runOnPipes([&] { clirun::detail::execChild(args, o); }, o, [&](pid_t pid, const Outcome &r) {
        if (!sent && r.err.find(when) != std::string::npos) {
            kill(pid, sig);
            sent = true;
        }
    });
}

TEST_F(CliController, SignalDuringAnExchangeSaysHowFarItGotAndWhatThatLeaves)
{
    // At 600 bit/s an exchange of the 50 slots takes seconds: the signal
    // comes after the fifth, long before the last.
    const std::string old = programFile({{3, slot3}});
    clirun::writeFile(file("mine.dat"), old);
    // hom.cfg: 600 bit/s, COM2, 8N1, for the clock reads after each too.
    clirun::writeFile(file("hom.cfg"), std::string("\x00\x01\x00", 3));
    struct {
        std::vector<std::string> args;
        const char *when;
        int sig;
        const char *says;
        const char *frame;   // how the frames of this exchange begin on the line
    } cases[] = {
        {{"fetch", "mine.dat"}, "Program olvasás:  5. program: Rendben\n", SIGINT,
         "az olvasás megszakítva az? (\\d+)\\. programnál \\(50-ből\\): semmi sem lett mentve, a régi fájl változatlan",
         nullptr},
        {{"send", "--yes", "mine.dat"}, "Program átküldés:  5. program: OK\n", SIGTERM,
         "az átküldés megszakítva az? (\\d+)\\. programnál \\(50-ből\\): a vezérlőben most régi és új programok "
         "vannak vegyesen",
         "program"},
        {{"seeprom", "--yes"}, "Program beírás SEEPROM-ba:  5. program: Rendben...\n", SIGINT,
         "a SEEPROM-írás megszakítva az? (\\d+)\\. programnál \\(50-ből\\): a SEEPROM-ban most régi és új programok "
         "vannak vegyesen",
         "FC"},
        // The terminal closed under it.
        {{"send", "--yes", "mine.dat"}, "Program átküldés:  5. program: OK\n", SIGHUP,
         "az átküldés megszakítva az? (\\d+)\\. programnál \\(50-ből\\): a vezérlőben most régi és új programok "
         "vannak vegyesen",
         "program"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::filesystem::remove(sim.logPath());
        ASSERT_EQ(sim.start({"--speed", "600", "--format", "8N1"}), "");
        clirun::Options o = clirun::inDir(dir.path);
        o.env = {{"ORA_COM2", sim.pty()}};
        Outcome r = runAndSignalWhen(c.args, o, c.when, c.sig);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.status, 128 + c.sig) << r.err;
        // One line, the last, and the slot it names is the fifth or one after
        // it (on a busy machine the signal may come before the sixth begins).
        std::smatch m;
        const std::string last = r.err.substr(r.err.rfind("ora: ") + 5);
        ASSERT_TRUE(std::regex_match(last, m, std::regex(std::string(c.says) + "\n"))) << r.err;
        EXPECT_GE(std::stoi(m[1]), 5);
        EXPECT_LT(std::stoi(m[1]), 50);
        // Only progress lines before it.
        EXPECT_EQ(r.err.find("ora: "), r.err.rfind("ora: ")) << r.err;
        // Nothing saved; the line let go (the clock read takes it), and the
        // exchange stopped where it said.
        EXPECT_EQ(clirun::readFile(file("mine.dat")), old);
        if (c.frame) {
            const std::vector<std::string> rx = receivedBeforeAClockRead();
            const auto frames = std::count_if(rx.begin(), rx.end(), [&c](const std::string &x) {
                return x.size() > 2 && (std::string(c.frame) == "FC" ? x.rfind("FC", 0) == 0 : x.rfind("FC", 0) != 0);
            });
            EXPECT_GE(frames, 5) << sim.log();
            EXPECT_LT(frames, 50) << sim.log();
        } else {
            EXPECT_EQ(ora({"clock"}).status, 0);
        }
    }
    for (auto &e : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename().string().find(".save-"), std::string::npos) << e.path();
}

// Bytes on the line, of frames as SimProcess gives them ("02 01 08 ...").
std::size_t byteCount(const std::vector<std::string> &frames)
{
    std::size_t n = 0;
    for (const std::string &f : frames)
        n += (f.size() + 1) / 3;
    return n;
}

TEST_F(CliController, ClosedOrBrokenStreamsNeitherReachTheLineNorCutATransfer)
{
    clirun::writeFile(file("mine.dat"), programFile({{3, slot3}, {7, slot7}}));
    const std::vector<std::string> send = {"send", "--yes", "mine.dat"};
    const std::vector<std::string> fetch = {"fetch", "back.dat"};
    const std::vector<std::string> setClock = {"clock", "--set"};
    const std::string closedOutput = "ora: a szabványos kimenet zárva volt\n";
    struct {
        std::vector<std::string> args;
        std::vector<int> closed, broken;
        int status;
        const char *err;   // how standard error ends (empty: it is), null: not checked
    } cases[] = {
        // Standard error closed: the line opened there would get the progress.
        {send, {2}, {}, 2, nullptr},
        {send, {1}, {}, 2, closedOutput.c_str()},
        {send, {0}, {}, 0, "Program átküldés: 50. program: OK\n"},
        {setClock, {1}, {}, 2, closedOutput.c_str()},
        // `2>&1 | head -c 100`, the reader gone before the end.
        {send, {}, {1, 2}, 2, nullptr},
        {fetch, {}, {2}, 2, nullptr},
        {setClock, {}, {1}, 2, ""},
    };
    std::map<std::vector<std::string>, std::vector<std::string>> whole;
    std::string fetched;
    for (auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args) + " closed " + ::testing::PrintToString(c.closed) +
                     " broken " + ::testing::PrintToString(c.broken));
        // What the line carries with the streams whole.
        if (!whole.count(c.args)) {
            std::filesystem::remove(sim.logPath());
            startSim();
            ASSERT_EQ(ora(c.args).status, 0) << sim.log();
            whole[c.args] = receivedBeforeAClockRead();
            sim.stop();
            if (c.args == fetch)
                fetched = clirun::readFile(file("back.dat"));
            std::filesystem::remove(file("back.dat"));
        }
        const std::vector<std::string> &expected = whole[c.args];

        std::filesystem::remove(sim.logPath());
        startSim();
        clirun::Options o = clirun::inDir(dir.path);
        o.env = {{"ORA_COM2", sim.pty()}};
        o.closedStreams = c.closed;
        o.brokenStreams = c.broken;
        const Outcome r = clirun::runOra(c.args, o);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.err && *c.err) {
            EXPECT_TRUE(r.err.ends_with(c.err)) << r.err;
        } else if (c.err) {
            EXPECT_EQ(r.err, "");
        }
        // The transfer ran to its end, and only its bytes reached the line
        // (a clock frame carries the moment it was sent).
        const std::vector<std::string> rx = receivedBeforeAClockRead();
        if (c.args == setClock) {
            EXPECT_EQ(rx.size(), expected.size()) << sim.log();
            EXPECT_EQ(byteCount(rx), byteCount(expected)) << sim.log();
        } else {
            EXPECT_EQ(rx, expected) << sim.log();
        }
        if (c.args == send) {
            EXPECT_EQ(byteCount(rx), 951u) << sim.log();
        }
        if (c.args == fetch) {
            EXPECT_EQ(clirun::readFile(file("back.dat")), fetched);
            EXPECT_EQ(fetched.size(), 910u);
        }
        sim.stop();
    }
    // A command that only prints: lost output is its whole answer lost, and
    // a reader that stopped reading is no news to report.
    const std::vector<std::string> list = {"list", "mine.dat"};
    struct {
        std::vector<int> closed, broken;
        const char *err;
    } printing[] = {
        {{1}, {}, closedOutput.c_str()},
        {{}, {1}, ""},
    };
    for (auto &c : printing) {
        clirun::Options o = clirun::inDir(dir.path);
        o.closedStreams = c.closed;
        o.brokenStreams = c.broken;
        const Outcome r = clirun::runOra(list, o);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(CliController, NoControllerOnTheLineEndsEveryCommandWithStatus2AndWhatToCheck)
{
    // Nothing on the line: each command gives up after its synchronisation's
    // time-outs, having sent nothing but its synchronisation byte.
    clirun::writeFile(file("mine.dat"), programFile({{3, slot3}}));
    const std::string old = programFile({{3, slot3}});
    struct {
        std::vector<std::string> args;
        unsigned char sync;
        const char *says;
    } cases[] = {
        {{"clock", "--set"}, 0x01, "ellenőrizze a kábelt"},
        {{"send", "--yes", "mine.dat"}, 0x0D, "ora: a vezérlő nem válaszol: COM2"},
        {{"fetch", "keep.dat"}, 0x0D, "ora: a vezérlő nem válaszol"},
        {{"seeprom", "--yes"}, 0x0D, "ora: a vezérlő nem válaszol"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.args[0]);
        clirun::writeFile(file("keep.dat"), old);
        Pty line;
        ASSERT_FALSE(line.slave.empty());
        Outcome r = oraOnTestClock(line.slave, c.args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_EQ(r.err.rfind("ora: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        const std::vector<unsigned char> sent = line.arrived();
        EXPECT_FALSE(sent.empty());
        for (unsigned char b : sent)
            EXPECT_EQ(b, c.sync);
        // A fetch that got nothing leaves the file as it was, and nothing beside it.
        EXPECT_EQ(clirun::readFile(file("keep.dat")), old);
        for (auto &e : std::filesystem::directory_iterator(dir.path))
            EXPECT_EQ(e.path().filename().string().find("keep.dat."), std::string::npos) << e.path();
    }
}

TEST_F(CliController, ClockTenTimesInARowOnOneSimulator)
{
    // Each run takes the line and lets it go with the process; the
    // simulator's end stays open all along, and nothing of a run before
    // keeps the next one out, whoever the user is.
    startSim();
    for (int i = 0; i < 10; ++i) {
        Outcome r = ora({"clock", i % 2 ? "--set" : "--port=COM2"});
        EXPECT_EQ(r.status, 0) << "run " << i << ": " << r.err;
    }
}

// The test's own process holding a line, as a program that has it open would.
class LineHolder {
public:
    explicit LineHolder(const std::string &device)
    {
        fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LineHolder() { release(); }
    bool holds() const { return fd_ >= 0; }
    void release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // "name (PID n)." as the program names the holder.
    static std::string named()
    {
        char comm[32] = "";
        if (std::FILE *f = std::fopen("/proc/self/comm", "r")) {
            if (std::fgets(comm, sizeof comm, f))
                comm[std::strcspn(comm, "\n")] = '\0';
            std::fclose(f);
        }
        return std::string(comm) + " (PID " + std::to_string(getpid()) + ").";
    }

private:
    int fd_ = -1;
};

TEST_F(CliController, BusyLineNamesItsHolderAndWaitGivesUpWhenItStaysBusy)
{
    startSim();
    LineHolder holder(sim.pty());
    ASSERT_TRUE(holder.holds());
    Outcome busy = oraOnTestClock(sim.pty(), {"clock", "--set"});
    EXPECT_EQ(busy.status, 2);
    EXPECT_EQ(lineCount(busy.err), 1) << busy.err;
    EXPECT_NE(busy.err.find("COM2: " + sim.pty() + " Egy másik program használja: " + LineHolder::named()),
              std::string::npos)
        << busy.err;
    EXPECT_NE(busy.err.find("Megvárható a --wait MÁSODPERC kapcsolóval."), std::string::npos) << busy.err;

    // Looked at again while the second passes, on the test clock.
    Outcome waited = oraOnTestClock(sim.pty(), {"clock", "--wait", "1"});
    EXPECT_EQ(waited.status, 2);
    EXPECT_EQ(lineCount(waited.err), 2) << waited.err;
    EXPECT_NE(waited.err.find("ora: COM2 (" + sim.pty() + ", 4800 bit/s, 8E2): egy másik program használja: " +
                              LineHolder::named() + " Várakozás legfeljebb 1 másodpercig, amíg felszabadul..."),
              std::string::npos)
        << waited.err;
    EXPECT_NE(waited.err.find("1 másodperc várakozás után sem szabadult fel."), std::string::npos) << waited.err;
    EXPECT_EQ(framesReceived(), 0) << sim.log();
}

TEST_F(CliController, ProgramsThatKeepTheLineFromTheControllerAreNamed)
{
    startSim();
    {
        // One in exclusive mode keeps it from every user, root too.
        DeviceHolder exclusive(sim.pty(), true);
        ASSERT_EQ(exclusive.error(), "");
        Outcome busy = ora({"clock"});
        EXPECT_EQ(busy.status, 2);
        EXPECT_EQ(lineCount(busy.err), 1) << busy.err;
        EXPECT_NE(busy.err.find("COM2: " + sim.pty() + " Egy másik program kizárólagos módban használja: sleep (PID " +
                                std::to_string(exclusive.pid()) + ")."),
                  std::string::npos) << busy.err;
        EXPECT_EQ(framesReceived(), 0) << sim.log();
    }
    // The mode stays on the pseudo-terminal: a line of its own for the rest.
    sim.stop();
    startSim({"--mute"});
    // A forgotten program that has the line open too: the time-out names it
    // (the simulator, the line's other end, is not).
    DeviceHolder other(sim.pty(), false);
    ASSERT_EQ(other.error(), "");
    Outcome r = ora({"clock"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lineCount(r.err), 2) << r.err;
    EXPECT_EQ(r.err.rfind("ora: a vezérlő nem válaszol: COM2", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("\nora: a vonalat más program is nyitva tartja, és elveheti a vezérlő válaszait: "
                         "sleep (PID " + std::to_string(other.pid()) + ")\n"),
              std::string::npos) << r.err;
}

TEST_F(CliController, WaitTakesTheLineOnceItsHolderLetsItGo)
{
    startSim();
    LineHolder holder(sim.pty());
    ASSERT_TRUE(holder.holds());
    // The holder lets go once the command has found the line busy and
    // tried it again while waiting: two openings of the device.
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, sim.pty().c_str(), IN_OPEN), 0);
    std::atomic<int> opened{0};
    std::thread letGo([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (opened < 2 && std::chrono::steady_clock::now() < deadline) {
            pollfd p{watch, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            alignas(inotify_event) char buf[4096];
            const ssize_t n = read(watch, buf, sizeof buf);
            for (ssize_t i = 0; i < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buf + i);
                opened += (e->mask & IN_OPEN) != 0;
                i += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        holder.release();
    });
    Outcome r = ora({"clock", "--wait", "60"});
    letGo.join();
    close(watch);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_GE(opened, 2);
    EXPECT_NE(r.err.find("Várakozás legfeljebb 60 másodpercig"), std::string::npos) << r.err;
    EXPECT_TRUE(std::regex_match(r.out, std::regex("\\d{4}-\\d\\d-\\d\\d \\S+ \\d\\d:\\d\\d\n"))) << r.out;
}

TEST_F(CliController, ClockOnALineFloodedWithNoiseEndsWithNoAnswer)
{
    // The other end sends zeros as fast as the line takes them, one each
    // byte time of 4800 bit/s 8E2, and never answers: the synchronisation
    // must still end.
    Pty line;
    ASSERT_FALSE(line.slave.empty());
    struct Flood {
        Pty &line;
        TestClock &clock;
        void operator()() const
        {
            line.arrived();   // what the program sends
            line.put({0x00});
            clock.after(TestClock::ms * 5 / 2, *this);
        }
    };
    Outcome r = oraOnTestClock(line.slave, {"clock"}, [&line](TestClock &clock) { clock.after(0, Flood{line, clock}); });
    EXPECT_FALSE(r.timedOut) << "still running after a minute";
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("a vezérlő nem válaszol: COM2"), std::string::npos) << r.err;
}

TEST_F(CliController, SendAtSixHundredBitsDeliversEveryFrameAsTheFileGivesIt)
{
    // At line pace, 50 synchronisations add up to several times the
    // resend period; the slots with index 1, 11 and 13 have frames that
    // begin with the synchronisation bytes 0x01, 0x0B and 0x0D.
    std::map<int, Record> slots = {{3, slot3}};
    for (int n : {2, 7, 12, 14, 31, 50}) {
        Record r = slot7;
        r[0] = static_cast<unsigned char>(n);
        slots[n] = r;
    }
    clirun::writeFile(file("mine.dat"), programFile(slots));
    // Without --fast: the simulator paces its end at 600 bit/s too.
    ASSERT_EQ(sim.start({"--speed", "600", "--format", "8N1"}), "");
    Outcome r = ora({"send", "--yes", "--speed", "600", "--format", "8N1", "mine.dat"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("Hiba"), std::string::npos) << r.err;

    // Every frame, and only these, as the file's record with the slot index
    // first, 0xFF for the empty day and a fresh checksum.
    std::vector<std::string> want;
    const std::string f = programFile(slots);
    for (int i = 0; i < 50; ++i) {
        unsigned char b[18];
        std::memcpy(b, f.data() + 10 + i * 18, 18);
        b[0] = static_cast<unsigned char>(i);
        if (b[1] == 8)
            b[1] = 0xFF;
        unsigned sum = 0;
        for (int j = 10; j < 17; ++j)
            sum += b[j];
        b[17] = static_cast<unsigned char>(sum);
        std::string h;
        for (int j = 0; j < 18; ++j) {
            char x[4];
            std::snprintf(x, sizeof x, j ? " %02X" : "%02X", b[j]);
            h += x;
        }
        want.push_back(h);
    }
    // Between them one synchronisation each, sent once.
    std::vector<std::string> frames, syncs;
    for (const std::string &rx : sim.received())
        (rx.size() > 2 ? frames : syncs).push_back(rx);
    EXPECT_EQ(frames, want) << sim.log();
    EXPECT_EQ(syncs.size(), 51u) << sim.log();
}

TEST_F(CliController, OnATerminalItAsksAndDrawsABar)
{
    startSim();
    clirun::writeFile(file("mine.dat"), programFile({{3, slot3}}));
    clirun::Options o = clirun::inDir(dir.path);
    o.env = {{"ORA_COM2", sim.pty()}};

    Outcome no = clirun::runOraOnTerminal({"send", "mine.dat"}, o, "Folytassam? [i/N] ", "n\n");
    EXPECT_EQ(no.status, 1) << no.out;
    EXPECT_NE(no.out.find("A mikrógép beállítási adatai az adatátküldés miatt elvesznek. Folytassam? [i/N] "),
              std::string::npos)
        << no.out;
    EXPECT_NE(no.out.find("megszakítva"), std::string::npos) << no.out;
    EXPECT_TRUE(receivedBeforeAClockRead().empty()) << sim.log();

    Outcome yes = clirun::runOraOnTerminal({"send", "mine.dat"}, o, "Folytassam? [i/N] ", "i\n");
    EXPECT_EQ(yes.status, 0) << yes.out;
    // One line redrawn in place, ending with the full bar.
    const std::string full = "Program átküldés [" + std::string(30, '#') + "] 50/50  50. program: OK";
    EXPECT_NE(yes.out.find("\r\033[K" + full), std::string::npos) << yes.out;
    EXPECT_EQ(yes.out.find("Program átküldés:  1. program"), std::string::npos) << yes.out;
    EXPECT_GT(framesReceived(), 50);
    // The terminal stays the shell's: no alternate screen, no cleared screen.
    EXPECT_EQ(yes.out.find("\033[?1049h"), std::string::npos);
    EXPECT_EQ(yes.out.find("\033[2J"), std::string::npos);

    Outcome seeprom = clirun::runOraOnTerminal({"seeprom"}, o, "Folytassam? [i/N] ", "\n");
    EXPECT_EQ(seeprom.status, 1);
    EXPECT_NE(seeprom.out.find("A SEEPROM-ban lévő adatok törlődnek. Folytassam?"), std::string::npos);
}

} // namespace
