// The controller simulator, run as the real binary on a real
// pseudo-terminal, driven by a small client that plays the program.

#include <gtest/gtest.h>

#include "file_contents.h"
#include "raw_serial_line.h"
#include "sim_process.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <poll.h>
#include <regex>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Adds the bytes from `from` up to but not including `to`, keeping the low eight bits. The first
// seven bytes of slot3Tail add up to 0x1DB, so their checksum is 0xDB, the eighth byte.
std::uint8_t sum(const Bytes &b, std::size_t from, std::size_t to)
{
    unsigned s = 0;
    for (std::size_t i = from; i < to; ++i)
        s += b[i];
    return static_cast<std::uint8_t>(s);
}

// Takes `a` by value, so the caller's bytes stay as they are and calls can be nested.
Bytes cat(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Slot 3 holding Monday 08:30 to 17:45, daily, count 3, outputs 1 and 3.
const Bytes slot3Tail = {0x07, 0x9E, 0x09, 0xC9, 0x53, 0x00, 0x11, 0xDB};

// An 18-byte program frame: ten bytes of head, then the eight bytes that a request for the slot
// brings back. The index counts from 0 and slots from 1, so programFrame(2) fills slot 3. The last
// byte is the checksum of the tail alone, so the same tail is valid under another index.
Bytes programFrame(int index, const Bytes &tail = slot3Tail)
{
    return cat({std::uint8_t(index), 0x01, 0x08, 0x30, 0x01, 0x17, 0x45, 0x01, 0x03, 0x05}, tail);
}

// The one byte that asks for a slot's record: slot 1 is 0x80, slot 3 is 0x82 and slot 50 is 0xB1.
std::uint8_t request(int slot)
{
    return std::uint8_t(0x7F + slot);
}

// The frame that has the program at index k written to the EEPROM. It carries two positions
// derived from k, high byte first: for k = 1 they are 28 (00 1C) and 19 (00 13). The checksum
// covers bytes 1 to 7, here 0x30, without the leading 0xFC, and zeros fill the frame up to 18
// bytes. No range check is made on k, so a test can build a frame for index 50.
Bytes seepromFrame(int k)
{
    const int a = k * 18 + 10, b = k * 19;
    Bytes f = {0xFC, std::uint8_t(k), std::uint8_t(a >> 8), std::uint8_t(a), std::uint8_t(b >> 8),
               std::uint8_t(b), 0, 0};
    f.push_back(sum(f, 1, 8));
    f.resize(18, 0);
    return f;
}

// Tuesday 31 December 2024, 09:05.
const Bytes clockFrame2024 = {0xFF, 0x05, 0x09, 0x31, 0x12, 0x20, 0x24, 0x02, 0x97,
                              0, 0, 0, 0, 0, 0, 0, 0, 0};

// Two decimal digits packed in one byte: 0x31 gives 31. The digits are not checked.
int bcd(std::uint8_t b)
{
    return (b >> 4) * 10 + (b & 0x0F);
}

// The seconds of a clock reply (AA, then minute, hour, day, month,
// century, year, weekday, checksum) on a calendar without time zones.
std::time_t replySeconds(const Bytes &r)
{
    // Needs at least seven bytes, so callers assert the size first. Seconds stay 0, as the reply
    // has none.
    std::tm t{};
    t.tm_min = bcd(r[1]);
    t.tm_hour = bcd(r[2]);
    t.tm_mday = bcd(r[3]);
    t.tm_mon = bcd(r[4]) - 1;
    // Century and year are separate bytes: 0x20 and 0x24 give 2024, stored as 124 because tm
    // counts from 1900.
    t.tm_year = bcd(r[5]) * 100 + bcd(r[6]) - 1900;
    return timegm(&t);
}

std::time_t hostLocalSeconds()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The local wall-clock fields are read as if they were UTC, just as replySeconds does with the
    // reply. Both values then carry the same shift, and their difference is the real one whatever
    // the host's time zone.
    return timegm(&local);
}

using Finished = SimRun;

// ora-sim with arguments that must make it stop at once.
Finished runToEnd(const TempFolder &dir, const std::vector<std::string> &args)
{
    return runSimToEnd(dir, args);
}

// A running simulator with its state and log in `dir`; path is its
// pseudo-terminal.
class Sim : public SimProcess {
public:
    // The names in `dir` are fixed, so a second Sim on the same folder finds the first one's
    // state; that is how a restart is tested. The pseudo-terminal is asked for only after start().
    Sim(const TempFolder &dir, const std::vector<std::string> &args) : SimProcess(dir, {"state", "log", "stderr"})
    {
        start(args);
        path = pty();
    }

    // Waits until the log holds text: a "tx" line is written once the
    // answer's last byte is out, after the client may already hold it.
    bool logShows(const std::string &text, milliseconds limit = 10s) const
    {
        return waitForLog(text, int(limit.count()));
    }

    std::string path;
};

// The program's end of the line.
using Port = RawSerialLine;

class SimTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no state leaks between tests. The folder
    // also outlives a Sim declared in the test body. Tests that run several independent simulators
    // make a TempFolder for each.
    TempFolder dir;
};

// A synchronisation 0x01, answered, then `frame`; what comes back.
Bytes sendFrame(Port &port, const Bytes &frame, std::size_t n = 1, milliseconds limit = 2000ms)
{
    // A wrong answer here is recorded but does not stop the helper, so the frame is sent all the
    // same. `n` is the number of bytes awaited; where silence is expected, callers pass a short
    // limit, because it has to run out.
    EXPECT_EQ(port.exchange({0x01}, 1), Bytes{0x01});
    return port.exchange(frame, n, limit);
}

TEST_F(SimTest, AnswersTheSynchronisations)
{
    Sim sim(dir, {"--fast"});
    Port port(sim.path);
    ASSERT_TRUE(port.isOpen()) << sim.path;
    // Two bytes are asked for though one is expected, so that a surplus byte would show up in the
    // comparison.
    EXPECT_EQ(port.exchange({0x0D}, 2, 300ms), Bytes{0x0D});
    EXPECT_EQ(port.exchange({0x01}, 2, 300ms), Bytes{0x01});
    EXPECT_EQ(port.exchange({0x0D}, 2, 300ms), Bytes{0x0D});   // no frame came: a synchronisation

    // 0x0B: 0xAA and the clock reply, the host's local time.
    const Bytes reply = port.exchange({0x0B}, 9);
    ASSERT_EQ(reply.size(), 9u);
    EXPECT_EQ(reply[0], 0xAA);
    EXPECT_EQ(reply[8], sum(reply, 1, 8));
    // The reply has no seconds and so can lag by almost a minute, and the minute may turn between
    // the two readings; two minutes cover both.
    EXPECT_LE(std::abs(double(replySeconds(reply) - hostLocalSeconds())), 120.0);
    // The weekday is checked against the reply's own date, not against a second look at the host
    // clock, so midnight passing in between cannot upset it. Sunday is 0.
    std::time_t seconds = replySeconds(reply);
    std::tm t{};
    gmtime_r(&seconds, &t);
    EXPECT_EQ(reply[7], t.tm_wday);
    EXPECT_TRUE(port.silent());
}

TEST_F(SimTest, StoresProgramFramesAndRepliesWithTheirBytes)
{
    Sim sim(dir, {"--fast"});
    Port port(sim.path);
    EXPECT_EQ(sendFrame(port, programFrame(2)), Bytes{0xFE});
    EXPECT_EQ(port.exchange({request(3)}, 8), slot3Tail);

    // The default record of slot 7.
    EXPECT_EQ(sendFrame(port, {0x06, 0xFF, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}), Bytes{0xFE});
    // What comes back is the tail of the record just sent: eight zeros, whose checksum is 0 as
    // well.
    EXPECT_EQ(port.exchange({request(7)}, 8), Bytes(8, 0));
    EXPECT_EQ(port.exchange({request(50)}, 8), Bytes(8, 0));   // never sent

    // A wrong checksum: neither acknowledged nor stored.
    Bytes damaged = programFrame(4);
    // Byte 17 is the tail's checksum: 0xDB becomes 0xDA while the data stays intact. Index 4 is
    // slot 5, which is requested below and must still be empty.
    damaged[17] ^= 1;
    EXPECT_TRUE(sendFrame(port, damaged, 1, 300ms).empty());
    EXPECT_EQ(port.exchange({0x0D}, 1), Bytes{0x0D});   // after a refusal only a synchronisation counts
    EXPECT_EQ(port.exchange({request(5)}, 8), Bytes(8, 0));
}

TEST_F(SimTest, TellsResentSynchronisationsFromFramesThatBeginLikeThem)
{
    Sim sim(dir, {"--fast"});
    Port port(sim.path);
    // As first bytes of a frame these indexes are 0x01, 0x0B and 0x0D, the same values as the two
    // synchronisations and the clock request.
    for (int index : {1, 11, 13}) {
        SCOPED_TRACE(index);
        Bytes tail = slot3Tail;
        // Raising the checksum and one data byte by the same amount keeps the tail valid: for
        // index 11, 0x9E becomes 0xA9 and 0xDB becomes 0xE6.
        tail[7] = std::uint8_t(tail[7] + index);   // a distinct checksum-true program per slot
        tail[1] = std::uint8_t(tail[1] + index);
        EXPECT_EQ(sendFrame(port, programFrame(index, tail)), Bytes{0xFE});
        EXPECT_EQ(port.exchange({request(index + 1)}, 8), tail);
    }
    // Resent while the frame is due: each alone is answered again.
    EXPECT_EQ(port.exchange({0x01}, 1), Bytes{0x01});
    EXPECT_EQ(port.exchange({0x01}, 1), Bytes{0x01});
    EXPECT_EQ(port.exchange({0x01}, 1), Bytes{0x01});
    // This frame starts with 0x01 too, but 17 more bytes follow it, so it has to be taken as a
    // frame and not as one more resent synchronisation.
    EXPECT_EQ(port.exchange(programFrame(1), 1), Bytes{0xFE});
    EXPECT_EQ(port.exchange({0x01}, 1), Bytes{0x01});
    // After a synchronisation, 0x0B could open the frame for slot 12. Sent alone, it must still be
    // answered as a clock request.
    const Bytes clock = port.exchange({0x0B}, 9);
    ASSERT_EQ(clock.size(), 9u);
    EXPECT_EQ(clock[0], 0xAA);
    EXPECT_TRUE(port.silent());
}

TEST_F(SimTest, ClockFrameSetsTheClock)
{
    Sim sim(dir, {"--fast"});
    Port port(sim.path);
    EXPECT_EQ(sendFrame(port, clockFrame2024), Bytes{0xFE});
    const auto readClock = [&] {
        const Bytes r = port.exchange({0x0B}, 9);
        // An ASSERT cannot be used in a lambda that returns a value, so the size is only noted
        // here and the callers assert it before they index.
        EXPECT_EQ(r.size(), 9u);
        return r;
    };
    Bytes r = readClock();
    ASSERT_EQ(r.size(), 9u);
    // Hour, day, month, century, year and weekday. The minute is left out because the clock runs
    // on, and the checksum because it changes with the minute.
    EXPECT_EQ(Bytes(r.begin() + 2, r.end() - 1), (Bytes{0x09, 0x31, 0x12, 0x20, 0x24, 0x02}));
    EXPECT_TRUE(r[1] == 0x05 || r[1] == 0x06) << int(r[1]);   // a minute may have passed
    EXPECT_EQ(r[8], sum(r, 1, 8));

    // Frames that set nothing, and get no acknowledgement.
    struct Case {
        const char *what;
        int byte;
        std::uint8_t value;
    };
    // Each case changes one byte of a good frame: `byte` is its position there, `value` what
    // replaces it. The true checksum is 0x97, so 0x98 is wrong by one.
    for (const Case &c : {Case{"checksum", 8, 0x98}, Case{"month 13", 4, 0x13},
                          Case{"31 February", 4, 0x02}, Case{"hour 24", 2, 0x24},
                          Case{"minute not BCD", 1, 0x0A}, Case{"weekday 7", 7, 0x07}}) {
        SCOPED_TRACE(c.what);
        Bytes f = clockFrame2024;
        f[c.byte] = c.value;
        // With the checksum made right again, the changed field is the only reason left to refuse
        // the frame. The checksum case has to keep its wrong value.
        if (c.byte != 8)
            f[8] = sum(f, 1, 8);
        EXPECT_TRUE(sendFrame(port, f, 1, 300ms).empty());
        r = readClock();
        ASSERT_EQ(r.size(), 9u);
        // Day, month, century and year must still be those set above. The time of day is not
        // compared, as the clock goes on running.
        EXPECT_EQ(Bytes(r.begin() + 3, r.begin() + 7), (Bytes{0x31, 0x12, 0x20, 0x24}));
    }
}

TEST_F(SimTest, SeepromWriteEchoesThenReportsWrittenAndVerified)
{
    Sim sim(dir, {});   // paced, with the EEPROM's write time
    Port port(sim.path);
    EXPECT_EQ(sendFrame(port, programFrame(1)), Bytes{0xFE});
    // The synchronisation is sent apart from the frame, not through sendFrame, so that the time
    // measured below starts right before the frame.
    EXPECT_EQ(port.exchange({0x01}, 1), Bytes{0x01});
    const auto sent = Clock::now();
    // The first answer repeats the index from the frame; 0x89 and then 0x9A follow without
    // anything more being sent. The time limits are lower bounds counted from the same start, so a
    // slow machine cannot fail them.
    EXPECT_EQ(port.exchange(seepromFrame(1), 1), Bytes{0x01});
    EXPECT_EQ(port.receive(1), Bytes{0x89});
    // 18 bytes at 2.5 ms, then the write itself.
    EXPECT_GE(Clock::now() - sent, 80ms);
    EXPECT_EQ(port.receive(1), Bytes{0x9A});
    EXPECT_GE(Clock::now() - sent, 100ms);

    // Frames the controller cannot take get no answer.
    Bytes badSum = seepromFrame(2);
    badSum[8] ^= 1;
    Bytes wrongPosition = seepromFrame(2);
    // The low byte of the first position goes from 46 to 47. The checksum is then made right, so
    // that only the position is wrong.
    wrongPosition[3] = std::uint8_t(wrongPosition[3] + 1);
    wrongPosition[8] = sum(wrongPosition, 1, 8);
    // Indexes run from 0 to 49. Positions and checksum are consistent for 50, so only the range is
    // broken.
    Bytes outOfRange = seepromFrame(50);
    for (const Bytes &f : {badSum, wrongPosition, outOfRange})
        EXPECT_TRUE(sendFrame(port, f, 1, 300ms).empty());

    // The simulator is stopped before its state file is read.
    EXPECT_EQ(sim.stop(), 0);
    const std::string state = readFile(dir.path / "state");
    // The EEPROM entry holds the 18 bytes of programFrame(1) as 36 hex digits: the write frame
    // carried only positions, and the data is the program sent earlier.
    EXPECT_NE(state.find("\neeprom 1 01010830011745010305079E09C9530011DB\n"), std::string::npos) << state;
    // The default record for index 2, the same pattern as the one sent for slot 7 in an earlier
    // test: index, FF, six zero bytes, 01, nine zero bytes. That makes 18 bytes.
    const std::string empty2 = "02FF" + std::string(12, '0') + "01" + std::string(18, '0');
    EXPECT_NE(state.find("\neeprom 2 " + empty2 + "\n"), std::string::npos) << state;
}

TEST_F(SimTest, StateSurvivesARestart)
{
    {
        // The inner scope ends this simulator and closes its line before the next one starts on
        // the same state file.
        Sim sim(dir, {"--fast"});
        Port port(sim.path);
        EXPECT_EQ(sendFrame(port, programFrame(2)), Bytes{0xFE});
        EXPECT_EQ(sendFrame(port, clockFrame2024), Bytes{0xFE});
        EXPECT_EQ(sim.stop(), 0);
    }
    const std::string state = readFile(dir.path / "state");
    // rfind with start position 0 can match only at the beginning, so this tests the prefix.
    EXPECT_EQ(state.rfind("ora-sim state 1\n", 0), 0u) << state;
    // Saved by rename: no temporary file is left beside it.
    for (const auto &entry : fs::directory_iterator(dir.path))
        EXPECT_TRUE(entry.path().filename() == "state" || entry.path().filename() == "log" ||
                    entry.path().filename() == "stderr")
            << entry.path();

    Sim sim(dir, {"--fast"});
    Port port(sim.path);
    EXPECT_EQ(port.exchange({request(3)}, 8), slot3Tail);
    const Bytes r = port.exchange({0x0B}, 9);
    ASSERT_EQ(r.size(), 9u);
    // The date set before the restart, not the host's. The time is left out because the clock runs
    // on.
    EXPECT_EQ(Bytes(r.begin() + 3, r.begin() + 7), (Bytes{0x31, 0x12, 0x20, 0x24}));
}

TEST_F(SimTest, PacesTheLineAtItsSpeed)
{
    // 600 baud 8E2: 12 bits, 20 ms a byte.
    struct Case {
        std::vector<std::string> args;
        // At 20 ms a byte, 18 in and 1 out take 380 ms, and 1 in and 8 out take 180 ms; both lower
        // limits leave 10 ms of slack. `below` tells the unpaced run, which must finish either
        // exchange within 150 ms, from the paced one.
        milliseconds frameAtLeast, requestAtLeast, below;
    };
    for (const Case &c : {Case{{"--speed", "600"}, 370ms, 170ms, 2000ms},
                          Case{{"--speed", "600", "--fast"}, 0ms, 0ms, 150ms}}) {
        SCOPED_TRACE(c.args.size());
        // A folder per case, so that the second simulator does not start with the program the
        // first one stored.
        TempFolder own;
        Sim sim(own, c.args);
        Port port(sim.path, B600);
        // Done before the clock starts, so that the synchronisation's two bytes do not count in
        // the time.
        EXPECT_EQ(port.exchange({0x01}, 1), Bytes{0x01});
        // 18 bytes in, one out.
        auto start = Clock::now();
        EXPECT_EQ(port.exchange(programFrame(2), 1), Bytes{0xFE});
        auto took = Clock::now() - start;
        EXPECT_GE(took, c.frameAtLeast);
        EXPECT_LT(took, c.below);
        // One in, eight out.
        start = Clock::now();
        EXPECT_EQ(port.exchange({request(3)}, 8), slot3Tail);
        took = Clock::now() - start;
        EXPECT_GE(took, c.requestAtLeast);
        EXPECT_LT(took, c.below);
    }
}

TEST_F(SimTest, BytesAtOtherSettingsArriveGarbled)
{
    {
        // The program at another speed, or another number of stop bits.
        struct Case {
            speed_t speed;
            bool twoStopBits;
        };
        Sim sim(dir, {"--fast"});
        for (const Case &c : {Case{B9600, true}, Case{B4800, false}}) {
            // Each port lives for one pass of the loop, while the simulator keeps running. The
            // good port opened afterwards shows that it still answers once the settings fit.
            Port port(sim.path, c.speed, c.twoStopBits);
            EXPECT_TRUE(port.exchange({0x0D}, 1, 300ms).empty());
        }
        Port port(sim.path);
        EXPECT_EQ(port.exchange({0x0D}, 1), Bytes{0x0D});
        const std::string log = sim.log();
        EXPECT_NE(log.find("9600 baud, 2 stop bits; the simulator is at 4800 baud 8E2, so bytes arrive garbled"),
                  std::string::npos) << log;
        // The 0x0D sent above arrives as 0x58. The same change is expected in the other direction
        // below.
        EXPECT_NE(log.find("rx 58 | ignored: no synchronisation, request or frame (arrived garbled"),
                  std::string::npos) << log;
    }
    // The program changes its settings before the answer leaves.
    TempFolder own;
    // The delay of 300 ms leaves time to change the settings between the arrival of the byte and
    // its answer.
    Sim sim(own, {"--fast", "--slow", "300"});
    Port port(sim.path);
    port.send({0x0D});
    // Taken at the right settings; the answer is due later.
    ASSERT_TRUE(sim.logShows("rx 0D | synchronisation 0x0D (connection)\n")) << sim.log();
    EXPECT_TRUE(port.silent(10ms));
    port.set(B4800, false);
    EXPECT_EQ(port.receive(1), Bytes{0x58});
    EXPECT_TRUE(sim.logShows("tx 58 | answer to synchronisation 0x0D (sent garbled")) << sim.log();
}

TEST_F(SimTest, LogsEveryFrameOnOneLine)
{
    Sim sim(dir, {"--fast"});
    Port port(sim.path);
    EXPECT_EQ(port.exchange({0x0D}, 1), Bytes{0x0D});
    EXPECT_EQ(sendFrame(port, programFrame(2)), Bytes{0xFE});
    EXPECT_EQ(sim.stop(), 0);
    const std::string log = sim.log();
    // Group 1 is the direction, group 2 the bytes and group 4 the text. Group 3 is merely the
    // repeated part of the bytes, so it is not used below. The time is matched but not captured,
    // which makes the frames comparable with fixed text.
    const std::regex line(R"(\d\d:\d\d:\d\d\.\d{3} (rx|tx) ([0-9A-F]{2}( [0-9A-F]{2})*) \| (.+))");
    std::vector<std::string> frames;
    std::size_t pos = 0;
    while (pos < log.size()) {
        const std::size_t end = log.find('\n', pos);
        const std::string text = log.substr(pos, end - pos);
        // A last line without a newline gives npos: substr then takes the rest, and pos moves to
        // the end so that the loop stops.
        pos = end == std::string::npos ? log.size() : end + 1;
        std::smatch m;
        if (std::regex_match(text, m, line))
            frames.push_back(m[1].str() + " " + m[2].str() + " | " + m[4].str());
        else
            EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d\d:\d\d:\d\d\.\d{3} -- \| .+)"))) << text;
    }
    // The whole list is compared, so a missing, surplus or misplaced frame fails as well.
    EXPECT_EQ(frames, (std::vector<std::string>{
                          "rx 0D | synchronisation 0x0D (connection)",
                          "tx 0D | answer to synchronisation 0x0D",
                          "rx 01 | synchronisation 0x01 (a frame may follow)",
                          "tx 01 | answer to synchronisation 0x01",
                          "rx 02 01 08 30 01 17 45 01 03 05 07 9E 09 C9 53 00 11 DB | program frame for "
                          "slot 3 (index 2): stored",
                          "tx FE | acknowledgement",
                      }));
}

TEST_F(SimTest, MuteAnswersNothing)
{
    Sim sim(dir, {"--fast", "--mute"});
    Port port(sim.path);
    for (std::uint8_t b : {0x0D, 0x01, 0x0B, 0x82})
        EXPECT_TRUE(port.exchange({b}, 1, 300ms).empty()) << int(b);
}

TEST_F(SimTest, DamagedSlotRepliesCountedPerSlot)
{
    // Slot 3 is to be damaged twice. Slot 5 has no count and is damaged once.
    Sim sim(dir, {"--fast", "--bad-slot-crc", "3:2,5"});
    Port port(sim.path);
    EXPECT_EQ(sendFrame(port, programFrame(2)), Bytes{0xFE});
    const auto damaged = [&](int slot) {
        const Bytes r = port.exchange({request(slot)}, 8);
        EXPECT_EQ(r.size(), 8u);
        // The size is tested first so that a short reply is never indexed; it counts as undamaged
        // here, but the expectation above has already failed.
        return r.size() == 8 && r[7] != sum(r, 0, 7);
    };
    EXPECT_TRUE(damaged(3));
    EXPECT_TRUE(damaged(5));
    // The requests alternate between slots to show that the counts are separate: the reply for
    // slot 4 is untouched, and the one for slot 5 does not use up slot 3's second damage.
    EXPECT_FALSE(damaged(4));
    EXPECT_TRUE(damaged(3));
    EXPECT_FALSE(damaged(3));
    EXPECT_FALSE(damaged(5));
    EXPECT_EQ(port.exchange({request(3)}, 8), slot3Tail);
}

TEST_F(SimTest, FaultyRepliesOnceEach)
{
    // What a request for slot 3 brings with each fault, then with none: a
    // request for slot 4 follows at once, and its reply (empty, all zero)
    // comes after the faulty one.
    const Bytes empty(8, 0x00);
    const Bytes firstHalf(slot3Tail.begin(), slot3Tail.begin() + 4), secondHalf(slot3Tail.begin() + 4, slot3Tail.end());
    struct Case {
        std::vector<std::string> fault;
        // All the bytes that come before slot 4's reply. The late and the split reply differ from
        // a normal one in timing alone, so their bytes are the plain tail.
        Bytes reply;
    } cases[] = {
        {{"--double-reply", "3"}, cat(slot3Tail, slot3Tail)},
        {{"--double-reply-gap", "3"}, cat(slot3Tail, slot3Tail)},
        {{"--late-reply", "3:300"}, slot3Tail},
        {{"--split-reply", "3"}, slot3Tail},
        {{"--stray-in-reply", "3"}, cat(cat(firstHalf, {0xFF}), secondHalf)},
        {{"--stray-after-reply", "3"}, cat(slot3Tail, {0xFF})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault[0]);
        TempFolder own;
        std::vector<std::string> args = {"--fast"};
        args.insert(args.end(), c.fault.begin(), c.fault.end());
        Sim sim(own, args);
        Port port(sim.path);
        EXPECT_EQ(sendFrame(port, programFrame(2)), Bytes{0xFE});
        // Both requests go out together, so the second is already waiting while the faulty reply
        // is sent. The length awaited is the faulty reply plus eight: 24 bytes for a doubled one,
        // 17 with a stray byte.
        EXPECT_EQ(port.exchange({request(3), request(4)}, c.reply.size() + 8), cat(c.reply, empty));
        // The fault is used up after one reply, so the same request now brings the plain record.
        EXPECT_EQ(port.exchange({request(3)}, 8), slot3Tail);
        EXPECT_TRUE(port.silent()) << "nothing more";
    }
}

TEST_F(SimTest, StartOf3E00WithARightChecksum)
{
    Sim sim(dir, {"--fast", "--bad-start", "3,5"});
    Port port(sim.path);
    EXPECT_EQ(sendFrame(port, programFrame(2)), Bytes{0xFE});
    // A used program (status 0x11), and an empty slot that now looks used.
    for (auto [slot, status] : {std::pair{3, 0x11}, std::pair{5, 0x01}}) {
        const Bytes r = port.exchange({request(slot)}, 8);
        ASSERT_EQ(r.size(), 8u);
        EXPECT_EQ(r[0], 0x3E);
        EXPECT_EQ(r[1], 0x00);
        EXPECT_EQ(r[6], status);
        // The checksum fits the altered bytes, so a client that looks at the checksum alone would
        // accept this reply.
        EXPECT_EQ(r[7], sum(r, 0, 7));
    }
    EXPECT_EQ(port.exchange({request(4)}, 8), Bytes(8, 0));
}

TEST_F(SimTest, ClockReplyFaults)
{
    struct Case {
        const char *flag;
        int byte;             // of the reply after 0xAA; -1: none
        std::uint8_t value;
        bool checksumRight;
    };
    for (const Case &c : {Case{"--bad-clock-crc", -1, 0, false}, Case{"--bad-month", 4, 0x13, true},
                          Case{"--bad-weekday", 7, 7, true}}) {
        SCOPED_TRACE(c.flag);
        TempFolder own;
        Sim sim(own, {"--fast", c.flag});
        Port port(sim.path);
        const Bytes r = port.exchange({0x0B}, 9);
        ASSERT_EQ(r.size(), 9u);
        EXPECT_EQ(r[0], 0xAA);
        if (c.byte >= 0) {
            EXPECT_EQ(r[std::size_t(c.byte)], c.value);
        }
        // A false month or weekday comes with a checksum that fits it, so only a range check can
        // find it. In the first case it is the checksum alone that is tested as wrong.
        EXPECT_EQ(r[8] == sum(r, 1, 8), c.checksumRight);
    }
}

TEST_F(SimTest, SeepromFaults)
{
    struct Case {
        const char *flag;
        Bytes answers;
    };
    // Without a fault the answers are the index, 0x89 and 0x9A. The first two faults break the
    // sequence off before the echo or before 0x89; the last one runs through and ends in 0x9B.
    for (const Case &c : {Case{"--no-echo", {}}, Case{"--no-89", {0x07}}, Case{"--bad-verify", {0x07, 0x89, 0x9B}}}) {
        SCOPED_TRACE(c.flag);
        TempFolder own;
        Sim sim(own, {"--fast", c.flag});
        Port port(sim.path);
        // Four bytes are asked for where at most three are due, so the limit runs out and anything
        // sent after the expected answers would be seen.
        EXPECT_EQ(sendFrame(port, seepromFrame(7), 4, 500ms), c.answers);
    }
}

TEST_F(SimTest, BadAcknowledgement)
{
    Sim sim(dir, {"--fast", "--bad-ack"});
    Port port(sim.path);
    for (const Bytes &frame : {programFrame(2), clockFrame2024}) {
        const Bytes r = sendFrame(port, frame);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_NE(r[0], 0xFE);
    }
    EXPECT_EQ(port.exchange({request(3)}, 8), slot3Tail);   // stored all the same
}

TEST_F(SimTest, NoiseBeforeEveryAnswer)
{
    Sim sim(dir, {"--fast", "--noise", "3"});
    Port port(sim.path);
    const Bytes noise = {0x00, 0xFF, 0x00};
    // The count awaited is three noise bytes plus the answer: 4 for a single byte, 11 for a slot's
    // record.
    EXPECT_EQ(port.exchange({0x0D}, 4), cat(noise, {0x0D}));
    EXPECT_EQ(port.exchange({0x01}, 4), cat(noise, {0x01}));
    EXPECT_EQ(port.exchange(programFrame(2), 4), cat(noise, {0xFE}));
    EXPECT_EQ(port.exchange({request(3)}, 11), cat(noise, slot3Tail));
}

TEST_F(SimTest, SlowAnswer)
{
    Sim sim(dir, {"--fast", "--slow", "300"});
    Port port(sim.path);
    const auto start = Clock::now();
    EXPECT_EQ(port.exchange({0x0D}, 1), Bytes{0x0D});
    // The delay is 300 ms; 10 ms less is accepted. With --fast the pace of the line adds nothing
    // that could hide a missing delay.
    EXPECT_GE(Clock::now() - start, 290ms);
}

TEST_F(SimTest, LineDropsMidTransfer)
{
    // The count covers what the program sends, not the answers: one synchronisation and 18 frame
    // bytes make 19, so the acknowledgement still arrives and the next byte ends the line.
    Sim sim(dir, {"--fast", "--drop-after", "20"});
    Port port(sim.path);
    EXPECT_EQ(sendFrame(port, programFrame(2)), Bytes{0xFE});   // 19 bytes
    port.send({0x01});                                          // the 20th
    EXPECT_TRUE(port.hungUp(2000ms));
    // Nothing has told the simulator to stop: it ends by itself with status 0, and the program
    // stored before the drop must be in the state file.
    EXPECT_EQ(sim.waitForExit(), 0);
    EXPECT_NE(readFile(dir.path / "state").find("\nprogram 2 02010830011745010305079E09C9530011DB\n"),
              std::string::npos);
}

TEST_F(SimTest, LinkNamesThePseudoTerminalWhileItRuns)
{
    const fs::path link = dir.path / "ttyCTRL";
    {
        Sim sim(dir, {"--fast", "--link", link.string()});
        EXPECT_EQ(fs::read_symlink(link).string(), sim.path);
        Port port(link.string());
        EXPECT_EQ(port.exchange({0x0D}, 1), Bytes{0x0D});
    }
    // is_symlink looks at the link itself, so a link left dangling after the simulator's end would
    // be found too.
    EXPECT_FALSE(fs::is_symlink(link));
}

TEST_F(SimTest, ClosedStandardStreamsPutNothingOnTheLine)
{
    // Started with `>&- 2>&-`: the line must not open where the line's name
    // and the log (standard error by default) are written.
    const fs::path link = dir.path / "ttyCTRL";
    std::vector<std::string> words = {simBinary(), "--fast", "--state", (dir.path / "state").string(), "--link",
                                      link.string()};
    // The pointers refer to the buffers of `words`, which must therefore not change from here on.
    // All this is done before the fork, so the child has nothing left to allocate.
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A newly opened file gets the lowest free descriptor. With 1 and 2 closed, the line could
        // land there and receive whatever is printed.
        close(1);
        close(2);
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit keeps the child from running the test program's own
        // exit handlers and from flushing its copied buffers.
        _exit(127);
    }
    int status = -1;
    // waitpid with WNOHANG returns 0 while the child runs. Once it returns the pid, the child is
    // reaped and its status kept.
    const auto ended = [&] { return waitpid(pid, &status, WNOHANG) == pid; };
    if (SimProcess::waitFor([&] { return fs::is_symlink(link); })) {
        Port port(link.string());
        EXPECT_TRUE(port.isOpen());
        EXPECT_EQ(port.exchange({0x0D}, 2, 300ms), Bytes{0x0D});
        EXPECT_EQ(port.exchange({0x01}, 2, 300ms), Bytes{0x01});
        EXPECT_TRUE(port.silent());
    } else {
        // This failure does not leave the test, so the child is still stopped and reaped below.
        ADD_FAILURE() << "no link to the line";
    }
    kill(pid, SIGTERM);
    if (!SimProcess::waitFor(ended)) {
        // SIGKILL cannot be ignored, so the blocking wait that follows comes to an end and leaves
        // no process behind.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "still running after SIGTERM";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(SimCommandLine, BadInputGetsAMessageAndStatus2)
{
    struct Case {
        std::vector<std::string> args;
        const char *message;
    };
    const std::vector<Case> cases = {
        {{"--speed", "1234"}, "--speed: '1234' is not one of 600, 1200, 2400, 4800, 9600"},
        {{"--speed"}, "--speed needs a value"},
        {{"--format", "7E1"}, "--format: '7E1' is not one of 8N1"},
        {{"--bad-slot-crc", "51"}, "--bad-slot-crc: '51' is not a slot number 1-50"},
        {{"--bad-slot-crc", "3:0"}, "--bad-slot-crc: '0' is not a count 1-1000"},
        {{"--bad-slot-crc", "3,,4"}, "--bad-slot-crc: empty item in the list"},
        {{"--bad-start", "x"}, "--bad-start: 'x' is not a slot number 1-50"},
        {{"--late-reply", "3"}, "--late-reply: '3' is not SLOT:NUMBER"},
        {{"--late-reply", "3:0"}, "--late-reply: '0' is not a number 1-60000"},
        {{"--split-reply", "0"}, "--split-reply: '0' is not a slot number 1-50"},
        {{"--noise", "-1"}, "--noise: '-1' is not a number of bytes 1-1000"},
        {{"--slow", "99999999999999999999"}, "--slow: '99999999999999999999' is not a delay"},
        {{"--drop-after", "0"}, "--drop-after: '0' is not a number of bytes"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--version=1"}, "--version takes no value"},
        {{"--colour"}, "--colour: unknown option"},
        {{"extra"}, "extra: unknown argument"},
        {{"--device", "/nonexistent/tty"}, "cannot open /nonexistent/tty"},
        {{"--device", "/dev/null"}, "/dev/null is not a serial device"},
        {{"--log", "/nonexistent/dir/log"}, "cannot write the log /nonexistent/dir/log"},
        {{"--link", "/"}, "/ exists and is not a symbolic link"},
        {{"--link", "x", "--device", "/dev/null"}, "--link is for the pseudo-terminal"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[0]);
        TempFolder dir;
        // The state file is placed in the temporary folder ahead of the case's own arguments, so
        // no case falls back on a state file elsewhere.
        std::vector<std::string> args = {"--state", (dir.path / "state").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Finished f = runToEnd(dir, args);
        EXPECT_EQ(f.status, 2);
        // `message` need only occur somewhere in standard error. Standard output must stay empty.
        EXPECT_NE(f.err.find(c.message), std::string::npos) << f.err;
        EXPECT_TRUE(f.out.empty()) << f.out;
    }
    TempFolder dir;
    const Finished help = runToEnd(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: ora-sim", 0), 0u);
    EXPECT_NE(help.out.find("not the parity"), std::string::npos);
}

TEST(SimCommandLine, BadStateFileGetsAMessageAndStatus2)
{
    // The header is the first line of the file, so an entry appended to it is reported as :2:. In
    // the eeprom case below, the blank line counts too, which puts the repeated entry at :4:.
    const std::string good = "ora-sim state 1\n";
    // The 18 bytes of programFrame(2) as 36 hex digits. Cases below drop the first byte, leaving
    // 34 digits, or put XY at the end, which has the right length but is not hex.
    const std::string frame = "02010830011745010305079E09C9530011DB";
    struct Case {
        std::string content, message;
    };
    // The NUL case gives its length, 11, because a string built from the literal alone would end
    // before the NUL.
    const std::vector<Case> cases = {
        {"", "empty; not a state file"},
        {"something else\n", ":1: not a state file"},
        {good + "clock-offset x\n", ":2: clock-offset needs one whole number"},
        {good + "clock-offset 999999999999999999999\n", ":2: clock-offset needs one whole number"},
        {good + "clock-offset 1\nclock-offset 2\n", ":3: clock-offset given twice"},
        {good + "program 50 " + frame + "\n", ":2: program needs a slot index 0-49"},
        {good + "program 2 " + frame.substr(2) + "\n", ":2: the bytes of slot index 2 must be 36 hex"},
        {good + "program 2 " + frame.substr(0, 34) + "XY\n", ":2: the bytes of slot index 2 must be 36 hex"},
        {good + "program 3 " + frame + "\n", ":2: the first byte must be the slot index 3"},
        {good + "eeprom 2 " + frame + "\n\neeprom 2 " + frame + "\n", ":4: eeprom 2 given twice"},
        {good + "program  2 " + frame + "\n", ":2: program needs a slot index"},
        {good + "slots 50\n", ":2: unknown entry 'slots'"},
        {good + std::string("program 2 \0", 11) + "\n", ":2: not a text line"},
        {std::string(70000, '#'), "not a state file (not a regular file, or too large)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        TempFolder dir;
        const fs::path state = dir.path / "state";
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the simulator starts. Binary mode keeps the bytes as given.
        std::ofstream(state, std::ios::binary) << c.content;
        const Finished f = runToEnd(dir, {"--state", state.string()});
        EXPECT_EQ(f.status, 2);
        EXPECT_NE(f.err.find(c.message), std::string::npos) << f.err;
        EXPECT_EQ(readFile(state), c.content);   // never rewritten
    }
    // Not a file, or nowhere to keep one.
    TempFolder dir;
    // Opening a FIFO for reading normally blocks until a writer appears, so the simulator has to
    // refuse it without waiting.
    mkfifo((dir.path / "fifo").c_str(), 0600);
    for (const fs::path &where : {dir.path, dir.path / "fifo", dir.path / "none" / "state"}) {
        SCOPED_TRACE(where);
        const Finished f = runToEnd(dir, {"--state", where.string()});
        EXPECT_EQ(f.status, 2);
        EXPECT_NE(f.err.find(where.string()), std::string::npos) << f.err;
    }
}

}   // namespace
