// The simulator as strict as the controller: it takes every frame the
// program builds, refuses the frames it never builds without reading their
// bytes as commands, and stays bounded in memory and log under a flood.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <termios.h>

#include "link/clock_frame.h"
#include "link/program_frame.h"
#include "link/seeprom_frame.h"
#include "link/slot_reply.h"
#include "program_records.h"
#include "raw_serial_line.h"
#include "text_lines.h"
#include "sim_process.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

bool logShows(const SimProcess &sim, const std::string &text, std::chrono::seconds limit)
{
    const auto end = Clock::now() + limit;
    while (sim.logSoFar().find(text) == std::string::npos) {
        if (Clock::now() >= end)
            return false;
        poll(nullptr, 0, 20);
    }
    return true;
}

// The start of the log, for a failure's message: a flooded log can be huge.
std::string logStart(const SimProcess &sim)
{
    return sim.log().substr(0, 4000);
}

// The program's end of the line; a flooded simulator may take its time, so
// an answer gets five seconds.
using Line = RawSerialLine;
constexpr std::chrono::milliseconds replyLimit = 5s;

// Answers leave in the order of what they answer: when the first byte back
// after `bytes` is the answer to a synchronisation 0x0D sent behind them,
// nothing of `bytes` was answered.
void expectUnanswered(Line &line, const Bytes &bytes)
{
    line.send(bytes);
    EXPECT_EQ(line.exchange({0x0D}, 1), Bytes{0x0D});
}

Bytes frameOf(const Record &record, int index)
{
    Bytes f(recordLength);
    programFrame(f.data(), record.data(), index);
    return f;
}

Bytes tail(const Bytes &frame)
{
    return Bytes(frame.begin() + 10, frame.end());
}

class SimStrictTest : public ::testing::Test {
protected:
    SimStrictTest() : started_(sim.start({"--fast"})), line_(sim.pty(), B4800, true, replyLimit), line(line_) {}
    void SetUp() override { ASSERT_EQ(started_, ""); }

    // A synchronisation 0x01 answered, then `frame`; the first n bytes back.
    Bytes sendFrame(const Bytes &frame, std::size_t n = 1)
    {
        EXPECT_EQ(line.exchange({0x01}, 1), Bytes{0x01});
        return line.exchange(frame, n);
    }

    TempFolder dir;
    SimProcess sim{dir};

private:
    std::string started_;
    Line line_;

protected:
    Line &line;
};

TEST_F(SimStrictTest, TakesEveryFrameTheProgramBuilds)
{
    // The editor's programs, at the extremes of their ranges as well.
    std::vector<Record> records = {
        example3(), example7(), example12(), example20(), example9(), example45(), blankSlot(1), blankSlot(50),
        program(0, 6, 23, 59, 6, 23, 59, 59 * 4 + 2, 4, 7),   // Saturday 23:59, 59 s, every week
        program(0, 7, 23, 59, 7, 0, 0, 0, 1, 7),              // every day, off before on
        program(0, 0, 0, 0, 0, 23, 59, 1, 6, 7),              // Sunday, daily six times
    };
    // A slot the editor made empty keeps its times, days and outputs; its
    // minutes count from day 8, beyond the week.
    Record emptied = example45();
    emptied[rec::sbenap] = 8;
    deriveControllerBytes(emptied.data());
    records.push_back(emptied);
    // Records read back from a controller: an empty one (count 0), a timed
    // one, one across the week's end.
    for (const Record &from : {blankSlot(1), example20(), example12()}) {
        Record back{};
        int results[slotReplyLength];
        for (int i = 0; i < slotReplyLength; ++i)
            results[i] = from[10 + i];
        ASSERT_EQ(recordFromReply(back.data(), 1, results), SlotResult::ok);
        records.push_back(back);
    }
    // Slot indices 1, 11 and 13 begin their frames like synchronisations.
    const int indices[] = {0, 1, 11, 13, 49, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14};
    ASSERT_LE(records.size(), std::size(indices));
    std::vector<Bytes> frames;
    for (std::size_t i = 0; i < records.size(); ++i) {
        frames.push_back(frameOf(records[i], indices[i]));
        SCOPED_TRACE(hexText(frames.back()));
        EXPECT_EQ(sendFrame(frames.back()), Bytes{0xFE});
    }
    for (const Bytes &f : frames)
        EXPECT_EQ(line.exchange({std::uint8_t(0x80 + f[0])}, 8), tail(f)) << hexText(f);

    // Clock frames of dates at the edges, and one whose filler is what an
    // earlier frame left in the buffer.
    for (const ClockTime &t : {ClockTime{2024, 2, 29, 4, 23, 59}, ClockTime{1999, 12, 31, 5, 0, 0},
                               ClockTime{2000, 1, 1, 6, 12, 30}}) {
        Bytes f(recordLength);
        clockFrame(f.data(), t);
        SCOPED_TRACE(hexText(f));
        EXPECT_EQ(sendFrame(f), Bytes{0xFE});
        std::copy(frames[0].begin() + 11, frames[0].end(), f.begin() + 11);
        EXPECT_EQ(sendFrame(f), Bytes{0xFE});
    }
    for (int k : {0, 1, 13, 49}) {
        Bytes f(recordLength);
        seepromFrame(f.data(), k);
        EXPECT_EQ(sendFrame(f, 3), (Bytes{std::uint8_t(k), 0x89, 0x9A})) << k;
    }
    EXPECT_EQ(sim.log().find("not stored"), std::string::npos) << sim.log();
}

TEST_F(SimStrictTest, RefusesProgramFramesTheProgramNeverBuilds)
{
    const Bytes good = frameOf(example3(), 2);   // 02 01 08 30 01 17 45 01 03 05 07 9E 09 C9 53 00 11 DB
    struct Case {
        const char *what;
        std::vector<std::pair<int, std::uint8_t>> bytes;   // byte, value; the checksum follows
        const char *reason;
    };
    const Case cases[] = {
        {"switch-on day 0x19", {{1, 0x19}}, "switch-on day 19 is not 00-07 or FF"},
        {"switch-on day 8, the empty day in memory", {{1, 0x08}}, "switch-on day 08"},
        {"switch-off day 8", {{4, 0x08}}, "switch-off day 08 is not 00-07"},
        {"hour 24", {{2, 0x24}}, "switch-on hour 24 is not BCD 00-23"},
        {"hour not BCD", {{5, 0x1A}}, "switch-off hour 1A"},
        {"minute 60", {{3, 0x60}}, "switch-on minute 60 is not BCD 00-59"},
        {"minute not BCD", {{6, 0x4F}}, "switch-off minute 4F"},
        {"outputs 8", {{9, 0x08}}, "outputs 08 is not 00-07"},
        {"start minute 10080", {{10, 0x27}, {11, 0x60}}, "start 10080 or end 2505 is not a minute of the week"},
        {"every-day status, start of the week", {{16, 0x19}}, "is not a minute of the day"},
        {"outputs 8 in byte 14", {{14, 0x83}}, "outputs 08 in byte 14"},
        {"wrong checksum", {{17, 0xDC}}, "checksum DC, should be DB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Bytes f = good;
        bool checksumSet = false;
        for (auto [at, value] : c.bytes) {
            f[std::size_t(at)] = value;
            checksumSet = checksumSet || at == 17;
        }
        if (!checksumSet) {
            unsigned sum = 0;
            for (int i = 10; i < 17; ++i)
                sum += f[std::size_t(i)];
            f[17] = std::uint8_t(sum);
        }
        EXPECT_EQ(line.exchange({0x01}, 1), Bytes{0x01});
        expectUnanswered(line, f);
        EXPECT_EQ(line.exchange({0x82}, 8), Bytes(8, 0)) << "not stored";
        EXPECT_NE(sim.log().find(c.reason), std::string::npos) << sim.log();
    }
    // The same slot takes the frame the program builds.
    EXPECT_EQ(sendFrame(good), Bytes{0xFE});
    EXPECT_EQ(line.exchange({0x82}, 8), tail(good));
}

TEST_F(SimStrictTest, RefusesClockAndSeepromFramesTheProgramNeverBuilds)
{
    Bytes clock(recordLength);
    clockFrame(clock.data(), ClockTime{2091, 12, 31, 1, 9, 5});
    Bytes seeprom(recordLength);
    seepromFrame(seeprom.data(), 7);
    struct Case {
        const char *what;
        Bytes frame;
        int at;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"clock frame, byte 9 not 0", clock, 9, 0x01},
        {"clock frame, byte 10 not 0", clock, 10, 0x30},
        {"SEEPROM frame, byte 9 not 0", seeprom, 9, 0x01},
        {"SEEPROM frame, byte 17 not 0", seeprom, 17, 0x9A},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Bytes f = c.frame;
        f[std::size_t(c.at)] = c.value;
        EXPECT_EQ(line.exchange({0x01}, 1), Bytes{0x01});
        expectUnanswered(line, f);
    }
    // None set the clock: it still reads as the host's, not 2091.
    const Bytes r = line.exchange({0x0B}, 9);
    ASSERT_EQ(r.size(), 9u);
    EXPECT_NE(Bytes(r.begin() + 5, r.begin() + 7), (Bytes{0x20, 0x91}));
}

TEST_F(SimStrictTest, BytesOfARefusedFrameAreNotReadAsCommands)
{
    // Synchronisations and a slot request inside frames that are refused:
    // a slot index above 49, and a day of 0x19.
    const Bytes noSlot = {0x3C, 0x01, 0x0B, 0x0D, 0x82, 0x01, 0x0D, 0x01, 0x0B,
                          0x0D, 0x82, 0x01, 0x0D, 0x0B, 0x01, 0x0D, 0x82, 0x01};
    Bytes badDay = frameOf(example3(), 1);
    badDay[1] = 0x19;
    badDay[7] = 0x0B;
    badDay[8] = 0x0D;
    for (const Bytes &f : {noSlot, badDay}) {
        SCOPED_TRACE(hexText(f));
        EXPECT_EQ(line.exchange({0x01}, 1), Bytes{0x01});
        // After the frame only a synchronisation counts: the request is left.
        Bytes rest = f;
        rest.push_back(0x82);
        expectUnanswered(line, rest);
        EXPECT_EQ(line.exchange({0x82}, 8), Bytes(8, 0)) << "answered after the synchronisation";
    }
    const std::string log = sim.log();
    EXPECT_NE(log.find("frame beginning 3C: no slot index 0-49"), std::string::npos) << log;
    EXPECT_NE(log.find("rx 82 | ignored: waiting for a synchronisation"), std::string::npos) << log;

    // A frame that stops short: its first bytes are dropped with it.
    EXPECT_EQ(line.exchange({0x01}, 1), Bytes{0x01});
    line.send({0x02, 0x01, 0x08, 0x30, 0x0D});
    ASSERT_TRUE(logShows(sim, "incomplete frame (5 of 18 bytes): dropped", 10s)) << sim.log();
    expectUnanswered(line, {0x82});
}

TEST(SimFlood, MemoryAndLogStayBounded)
{
    // Far above what the queues need, far below what an unbounded one
    // reaches in a second of flood (hundreds of MB).
    const long growthLimitKb = 8 * 1024;
    const long logLimit = 1024 * 1024;
    struct Case {
        const char *what;
        std::vector<std::string> args;
        speed_t speed;
        bool twoStopBits;
        std::uint8_t byte;
        bool paced;
    };
    const Case cases[] = {
        // Bytes that mean nothing, queued for a line of 960 bytes a second.
        {"paced, ignored bytes", {"--speed", "9600", "--format", "8N1"}, B9600, false, 0x55, true},
        // Taken at once: only the log could grow.
        {"fast, ignored bytes", {"--fast"}, B4800, true, 0x55, false},
        // Each answered with nine bytes that nobody reads.
        {"fast, clock requests", {"--fast"}, B4800, true, 0x0B, false},
    };
    const auto residentKb = [](pid_t pid) {
        std::ifstream f("/proc/" + std::to_string(pid) + "/status");
        std::string text;
        while (std::getline(f, text))
            if (text.rfind("VmRSS:", 0) == 0)
                return std::atol(text.c_str() + 6);
        return -1L;
    };
    const auto logSize = [](const SimProcess &sim) {
        struct stat st {};
        return stat(sim.logPath().c_str(), &st) == 0 ? long(st.st_size) : -1L;
    };
    // Under the address sanitizer freed memory stays resident in its
    // quarantine; what counts here is what the simulator holds.
    const char *asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = asan && *asan ? std::string(asan) + ":" : std::string();
    setenv("ASAN_OPTIONS", (asanOptions + "quarantine_size_mb=0").c_str(), 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        SimProcess sim(dir);
        ASSERT_EQ(sim.start(c.args), "");
        Line line(sim.pty(), c.speed, c.twoStopBits, replyLimit);
        ASSERT_GE(line.fd(), 0) << sim.pty();

        const long startKb = residentKb(sim.pid());
        ASSERT_GT(startKb, 0);
        const std::vector<std::uint8_t> chunk(4096, c.byte);
        long peakKb = startKb;
        // Two seconds and 4 MB at least, however slow the machine; an
        // unbounded queue is over the limit after a few hundred KB.
        const long long floodBytes = 4 << 20;
        long long written = 0;
        const auto started = Clock::now();
        while ((Clock::now() < started + 2s || written < floodBytes) && Clock::now() < started + 60s &&
               peakKb - startKb <= growthLimitKb) {
            const ssize_t n = write(line.fd(), chunk.data(), chunk.size());
            if (n > 0) {
                written += n;
            } else {
                pollfd p{line.fd(), POLLOUT, 0};
                poll(&p, 1, 50);
            }
            peakKb = std::max(peakKb, residentKb(sim.pid()));
        }
        EXPECT_LE(peakKb - startKb, growthLimitKb) << written << " bytes written";
        EXPECT_GE(written, floodBytes) << "no flood to speak of";
        EXPECT_LE(logSize(sim), logLimit);

        if (c.byte == 0x0B) {
            EXPECT_TRUE(logShows(sim, "input queue full (4096 bytes", 10s)) << logStart(sim);
        }
        if (c.paced) {
            EXPECT_TRUE(logShows(sim, "input queue full (4096 bytes", 10s)) << logStart(sim);
            // The queue drains at line rate; then the count, and answers again.
            EXPECT_TRUE(logShows(sim, "bytes dropped on the full input queue; it has room again", 60s))
                << logStart(sim);
            EXPECT_EQ(line.exchange({0x0D}, 1, 60s), Bytes{0x0D}) << logStart(sim);
            EXPECT_LE(logSize(sim), logLimit);
        }
    }
}

}   // namespace
