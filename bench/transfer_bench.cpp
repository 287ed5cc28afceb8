// How close the program transfers come to what the line allows: the 50
// slots sent and read back against the simulator pacing at line speed, at
// 9600 and at 600 bit/s, each next to its line-rate limit (bytes on the
// wire times bits per byte over the speed, plus the pauses the protocol
// prescribes). Run by `make bench`, not by ctest.

#include <tvision/tv.h>

#include "headless_driver.h"
#include "serial_line_fixture.h"
#include "sim_process.h"

#include <chrono>
#include <cstdio>

#include "data/master_table.h"
#include "data/record.h"
#include "link/program_transfer.h"
#include "link/serial_port.h"
#include "platform/ui/event_queue_console.h"

namespace {

class Silent : public TransferDisplay {
    void slot(int) override {}
    void slotState(SlotState) override {}
};

constexpr int bitsPerByte = 10;   // start bit, 8 data bits, 1 stop bit

// Bytes on the wire, both directions.
constexpr int connectionBytes = 2;                     // 0D out, 0D back
constexpr int sendBytesPerSlot = 1 + 1 + recordLength + 1;   // sync, echo, frame, acknowledgement
constexpr int readBytesPerSlot = 1 + 8;                // request, reply
constexpr double sendPausePerSlot = 0.010;

struct Result {
    double seconds;
    bool ok;
    const char *why;
};

const char *why(TransferEnd v)
{
    switch (v) {
    case TransferEnd::done: return "";
    case TransferEnd::notAcknowledged: return "a frame not acknowledged";
    case TransferEnd::stopped: return "stopped by a key";
    case TransferEnd::timeout: return "a synchronisation timed out";
    case TransferEnd::lineLost: return "the line went away";
    case TransferEnd::damagedReplies: return "six damaged replies";
    case TransferEnd::outOfStep: return "replies out of step";
    case TransferEnd::seepromFailed: return "EEPROM write failed";
    }
    return "?";
}

template <class F>
Result timed(F f)
{
    const auto t0 = std::chrono::steady_clock::now();
    const int k = openingSync();
    const TransferEnd v = k == 0 ? f() : TransferEnd::timeout;
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return {s, v == TransferEnd::done, k != 0 ? "no connection" : why(v)};
}

void report(const char *what, int baud, Result r, int bytes, double pauses)
{
    const double limit = double(bytes) * bitsPerByte / baud + pauses;
    std::printf("%-10s %5d bit/s  %7.3f s   limit %7.3f s (%d bytes, %.3f s pauses)   ratio %.3f%s%s\n", what,
                baud, r.seconds, limit, bytes, pauses, r.seconds / limit, r.ok ? "" : "   FAILED: ", r.why);
}

} // namespace

int main()
{
    // Keyboard tests find no key; nothing is drawn.
    THeadlessDriver *screen = new THeadlessDriver(80, 25);
    screen->onExhausted = [] {};
    TScreen::setDriver(screen);
    // The program's keyboard tests, on the framework's input queue.
    useEventQueueConsole();

    TempFolder dir;
    unsigned char puffer[recordLength];
    Silent silent;
    bool allOk = true;
    const struct {
        int index, baud;
        const char *name;
    } speeds[] = {{4, 9600, "9600"}, {0, 600, "600"}};

    for (const auto &s : speeds) {
        SimProcess sim(dir);
        const std::string why = sim.start({"--speed", s.name, "--format", "8N1"});
        if (!why.empty()) {
            std::fprintf(stderr, "transfer_bench: %s\n", why.c_str());
            return 1;
        }
        useCom2(sim.pty(), s.index, 0);

        const Result send = timed([&] { return sendPrograms(TDp, puffer, silent); });
        report("write_prog", s.baud, send, connectionBytes + programCount * sendBytesPerSlot,
               programCount * sendPausePerSlot);
        const Result read = timed([&] { return readPrograms(TDp, puffer, silent); });
        report("read_prog", s.baud, read, connectionBytes + programCount * readBytesPerSlot, 0.0);
        allOk = allOk && send.ok && read.ok;

        rsRelease();
        sim.stop();
    }
    TScreen::setDriver(nullptr);
    return allOk ? 0 : 1;
}
