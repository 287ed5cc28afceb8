// The 50 slots sent through an RFC 2217 device server (Debian's ser2net)
// at 4800 bit/s, behind a relay that holds every byte 5 ms each way, as a
// network between the program and the server would: next to the same send
// on a local pseudo-terminal plus the round trips the relay adds (two per
// slot and one for the opening synchronisation). Run by `make bench`.

#include <tvision/tv.h>

#include "headless_driver.h"
#include "ser2net_process.h"
#include "serial_line_fixture.h"
#include "sim_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <thread>
#include <vector>

#include "data/master_table.h"
#include "data/record.h"
#include "link/program_transfer.h"
#include "link/serial_port.h"
#include "platform/ui/event_queue_console.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto oneWay = std::chrono::milliseconds(5);
// One for the synchronisation and two for each slot: 1 + 2 * 50 = 101.
constexpr int roundTrips = 1 + 2 * programCount;

// Ignores the progress reports, so that no drawing counts in the measured time.
class Silent : public TransferDisplay {
    void slot(int) override {}
    void slotState(SlotState) override {}
};

// Accepts one connection on 127.0.0.1 and carries it to targetPort, every
// chunk held oneWay before it goes on, in order.
class DelayRelay {
public:
    explicit DelayRelay(int targetPort) : target_(targetPort)
    {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = loopback(0);
        socklen_t len = sizeof a;
        // Port 0 lets the system pick a free port, which getsockname then reads back. If a step
        // fails, port_ stays 0.
        if (bind(listener_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && listen(listener_, 1) == 0 &&
            getsockname(listener_, reinterpret_cast<sockaddr *>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    // The order matters: stop_ ends the relay loop, and the shutdown wakes a thread still blocked
    // in accept, where it would never look at stop_. The listener is closed only after the join,
    // when the thread can no longer use it.
    ~DelayRelay()
    {
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    int port() const { return port_; }

private:
    struct Chunk {
        Clock::time_point due;
        std::vector<unsigned char> bytes;
    };

    static sockaddr_in loopback(int port)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(std::uint16_t(port));
        return a;
    }

    // Serves a single connection on the relay's own thread. One poll loop handles both directions:
    // it sends the chunks that are due, sleeps until the next one or until input comes, then
    // queues what it read for the other end.
    void run()
    {
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0)
            return;
        const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in a = loopback(target_);
        if (connect(server, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
            close(client);
            close(server);
            return;
        }
        const int on = 1;
        // Without this the kernel may hold small writes back to join them, adding a delay of its
        // own to the 5 ms being simulated.
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const int ends[2] = {client, server};
        std::deque<Chunk> toward[2];   // toward[i]: to be written to ends[i]
        bool open[2] = {true, true};
        while (!stop_ && (open[0] || open[1] || !toward[0].empty() || !toward[1].empty())) {
            const auto now = Clock::now();
            // The longest sleep in ms, and so about the longest the destructor waits for the loop
            // to notice stop_.
            int timeout = 100;
            for (int i = 0; i < 2; ++i) {
                // Every chunk gets the same delay on a steady clock, so the queue is in order of
                // due time and looking at its front is enough.
                while (!toward[i].empty() && toward[i].front().due <= now) {
                    const auto &b = toward[i].front().bytes;
                    (void)!send(ends[i], b.data(), b.size(), MSG_NOSIGNAL);
                    toward[i].pop_front();
                }
                if (!toward[i].empty()) {
                    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(toward[i].front().due - now);
                    // Rounded up to whole milliseconds: 4200 us left gives (4200 + 999) / 1000 =
                    // 5. Rounded down, the last fraction would become a timeout of 0 and the loop
                    // would spin.
                    timeout = std::min(timeout, int((left.count() + 999) / 1000));
                }
            }
            // poll skips a negative descriptor, so an end that has closed does not keep reporting
            // itself and turn the wait into a busy loop.
            pollfd p[2] = {{open[0] ? client : -1, POLLIN, 0}, {open[1] ? server : -1, POLLIN, 0}};
            if (poll(p, 2, timeout) <= 0)
                continue;
            for (int i = 0; i < 2; ++i) {
                if (!p[i].revents)
                    continue;
                unsigned char buf[4096];
                const ssize_t n = recv(ends[i], buf, sizeof buf, 0);
                if (n <= 0) {
                    open[i] = false;
                    shutdown(ends[1 - i], SHUT_WR);
                    continue;
                }
                // Due times count from the arrival of each chunk, so chunks close together overlap
                // in their delay instead of adding up.
                toward[1 - i].push_back({Clock::now() + oneWay, std::vector<unsigned char>(buf, buf + n)});
            }
            if (!open[0] && !open[1])
                break;
        }
        close(client);
        close(server);
    }

    int target_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Times the opening synchronisation together with the send, which is why roundTrips counts it. A
// failed synchronisation skips the send; the time is returned even so, and only ok tells whether
// it means anything.
double timedSend(unsigned char *buffer, bool &ok)
{
    Silent silent;
    const auto t0 = Clock::now();
    const bool connected = openingSync() == 0;
    ok = connected && sendPrograms(TDp, buffer, silent) == TransferEnd::done;
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

} // namespace

int main()
{
    if (const std::string why = Ser2netProcess::unavailable(); !why.empty()) {
        std::printf("skipped: %s\n", why.c_str());
        return 0;
    }
    THeadlessDriver *screen = new THeadlessDriver(80, 25);
    screen->onExhausted = [] {};
    TScreen::setDriver(screen);
    useEventQueueConsole();

    TempFolder dir;
    unsigned char buffer[recordLength];
    SimProcess sim(dir);
    if (const std::string why = sim.start({"--speed", "4800", "--format", "8E2"}); !why.empty()) {
        std::fprintf(stderr, "network_bench: %s\n", why.c_str());
        return 1;
    }
    bool localOk = false, networkOk = false;
    useCom2(sim.pty(), 3, 3);
    const double local = timedSend(buffer, localOk);
    // The server started below opens the same pseudo-terminal, so the local send has to let go of
    // it first.
    rsRelease();

    Ser2netProcess server(dir);
    // Answers passed on as they come: ser2net's wait of two bytes' time
    // after each would be its own cost, not the client's.
    if (const std::string why = server.start(Ser2netProcess::Accepter::rfc2217, sim.pty(), "", false); !why.empty()) {
        std::fprintf(stderr, "network_bench: %s\n", why.c_str());
        return 1;
    }
    double network;
    {
        DelayRelay relay(server.port());
        useCom2("rfc2217://127.0.0.1:" + std::to_string(relay.port()), 3, 3);
        network = timedSend(buffer, networkOk);
        // Released inside the block, while the relay still runs to carry the closing of the
        // connection.
        rsRelease();
    }
    // Each round trip crosses the relay twice: 101 * 2 * 0.005 s adds 1.01 s to the local time.
    const double expected = local + roundTrips * 2 * std::chrono::duration<double>(oneWay).count();
    std::printf("rfc2217 %.3f local %.3f expected %.3f ratio %.3f%s\n", network, local, expected, network / expected,
                localOk && networkOk ? "" : " FAILED");
    TScreen::setDriver(nullptr);
    // Only a failed send makes the exit status 1; the ratio is printed but not judged.
    return localOk && networkOk ? 0 : 1;
}
