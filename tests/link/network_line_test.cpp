// The serial driver's network lines: the telnet client's bytes both ways
// (escapes and commands split anywhere, the purge's discarding), the
// settings a real ser2net acknowledged on its pseudo-terminal, a raw port on
// the IPv6 loopback, and a server that refuses BINARY.
#include "link/line_error.h"
#include "link/network_address.h"
#include "link/network_line.h"
#include "link/serial_port.h"
#include "link/telnet_rfc2217.h"
#include "platform/console.h"
#include "codepage/cp852_literal.h"
#include "ser2net_process.h"
#include "serial_line_fixture.h"
#include "sim_process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <atomic>
#include <thread>

namespace {

using Bytes = TelnetClient::Bytes;

constexpr unsigned char IAC = 255, WILL = 251, WONT = 252, DO = 253, DONT = 254, SB = 250, SE = 240;

// Feeds in to the client cut at every position: what any split gives must
// be what the whole gives.
void receiveCut(TelnetClient &client, const Bytes &in, std::size_t cut, Bytes &data, Bytes &answers)
{
    client.receive(in.data(), cut, data, answers);
    client.receive(in.data() + cut, in.size() - cut, data, answers);
}

TEST(TelnetClient, DataAndCommandsSurviveAnySplit)
{
    // 0x41, an escaped 0xFF, the baud rate acknowledged (4800, whose bytes
    // hold none to escape), 0x0D, a modem state notification, 0x42.
    const Bytes in = {0x41, IAC, IAC, IAC, SB, 44, 101, 0, 0, 0x12, 0xC0, IAC, SE, 0x0D,
                      IAC, SB, 44, 107, 0x30, IAC, SE, 0x42};
    for (std::size_t cut = 0; cut <= in.size(); ++cut) {
        SCOPED_TRACE(cut);
        TelnetClient client;
        Bytes data, answers;
        receiveCut(client, in, cut, data, answers);
        EXPECT_EQ(data, (Bytes{0x41, 0xFF, 0x0D, 0x42}));
        EXPECT_TRUE(client.confirmed(PortRequest::baudRate));
        EXPECT_EQ(client.acknowledged().baud, 4800u);
        EXPECT_EQ(client.acknowledgements(), 1);
        EXPECT_TRUE(answers.empty());
    }
}

TEST(TelnetClient, EscapesTheCommandByteAndNegotiatesOnlyWhatItTakes)
{
    Bytes out;
    TelnetClient::escape((const unsigned char *)"\xFF\x0D\xFF", 3, out);
    EXPECT_EQ(out, (Bytes{0xFF, 0xFF, 0x0D, 0xFF, 0xFF}));

    struct Case {
        Bytes server;           // what the server says after our start
        Bytes answer;           // what we answer
        TelnetClient::Agreement send, receive;
    } cases[] = {
        // ser2net: it asks for and offers BINARY itself, and an echo we refuse.
        {{IAC, DO, 0, IAC, WILL, 0, IAC, WILL, 1, IAC, DO, 44}, {IAC, DONT, 1},
         TelnetClient::Agreement::yes, TelnetClient::Agreement::yes},
        // A server that will not send binary: without it CR becomes CR NUL.
        {{IAC, DO, 0, IAC, WONT, 0}, {}, TelnetClient::Agreement::yes, TelnetClient::Agreement::no},
        {{IAC, DONT, 0, IAC, WILL, 0}, {}, TelnetClient::Agreement::no, TelnetClient::Agreement::yes},
    };
    for (const Case &c : cases) {
        TelnetClient client;
        Bytes start, data, answers;
        client.start(start);
        EXPECT_EQ(start, (Bytes{IAC, WILL, 0, IAC, DO, 0, IAC, WILL, 44}));
        client.receive(c.server.data(), c.server.size(), data, answers);
        EXPECT_EQ(answers, c.answer);
        EXPECT_EQ(client.binarySend(), c.send);
        EXPECT_EQ(client.binaryReceive(), c.receive);
        EXPECT_TRUE(data.empty());
    }
}

TEST(TelnetClient, APurgeDropsWhatComesBeforeItsAcknowledgement)
{
    TelnetClient client;
    Bytes out, data, answers;
    client.requestPurge(out, true);
    EXPECT_EQ(out, (Bytes{IAC, SB, 44, 12, 1, IAC, SE}));
    // Bytes already on their way when the server purged, then its answer,
    // then the controller's.
    const Bytes in = {0x11, 0x22, IAC, SB, 44, 112, 1, IAC, SE, 0x0D};
    client.receive(in.data(), in.size(), data, answers);
    EXPECT_EQ(data, Bytes{0x0D});
    EXPECT_FALSE(client.discarding());
    EXPECT_TRUE(client.confirmed(PortRequest::purge));
}

TEST(NetworkAddress, TakesHostAndPortOnly)
{
    struct Case {
        const char *target;
        NetworkScheme scheme;
        bool valid;
        const char *host, *port;
    } cases[] = {
        {"rfc2217://10.0.0.7:4001", NetworkScheme::rfc2217, true, "10.0.0.7", "4001"},
        {"tcp://plc-12:4002", NetworkScheme::tcp, true, "plc-12", "4002"},
        {"rfc2217://[::1]:4001", NetworkScheme::rfc2217, true, "::1", "4001"},
        {"rfc2217://::1:4001", NetworkScheme::rfc2217, false, "", ""},
        {"tcp://host", NetworkScheme::tcp, false, "", ""},
        {"tcp://host:0", NetworkScheme::tcp, false, "", ""},
        {"tcp://host:65536", NetworkScheme::tcp, false, "", ""},
        {"tcp://:4001", NetworkScheme::tcp, false, "", ""},
        {"tcp://host:40x1", NetworkScheme::tcp, false, "", ""},
        {"/dev/ttyUSB0", NetworkScheme::none, false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        const NetworkAddress a = parseNetworkAddress(c.target);
        EXPECT_EQ(a.scheme, c.scheme);
        EXPECT_EQ(a.valid, c.valid);
        if (c.valid) {
            EXPECT_STREQ(a.host, c.host);
            EXPECT_STREQ(a.port, c.port);
        }
    }
}

struct NetworkDriver : ::testing::Test {
    TempFolder dir;

    void SetUp() override { dos::setConsole(nullptr); }
    void TearDown() override
    {
        rsRelease();
        rsTakeFailure();
    }
    void take(const std::string &target, int speed, int frame)
    {
        setComDevices("", target);
        port(1);
        sebes(speed);
        format(frame);
        setmodem();
    }
};

TEST_F(NetworkDriver, Ser2netAcknowledgesTheLineItSetUp)
{
    if (const std::string why = Ser2netProcess::unavailable(); !why.empty())
        GTEST_SKIP() << why;
    struct Case {
        int speed, frame;   // indices: 4800 8E2, 600 8N1
        const char *simSpeed, *simFormat;
        ComPortSettings asked;
    } cases[] = {
        {3, 3, "4800", "8E2", {4800, 8, 3, 2}},
        {0, 0, "600", "8N1", {600, 8, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.simSpeed);
        SimProcess sim(dir);
        Ser2netProcess server(dir);
        ASSERT_EQ(sim.start({"--fast", "--speed", c.simSpeed, "--format", c.simFormat}), "");
        ASSERT_EQ(server.start(Ser2netProcess::Accepter::rfc2217, sim.pty()), "");
        take(server.url(), c.speed, c.frame);
        // Not connected until an operation takes the line.
        EXPECT_EQ(rsFd, -1);
        EXPECT_EQ(rsError().fault, LineFault::none);
        ASSERT_TRUE(rsAcquire()) << lineErrorReason(rsError()).line[0];
        const NetworkLineReport &r = networkLineReport();
        EXPECT_TRUE(r.connected);
        EXPECT_TRUE(r.rfc2217);
        EXPECT_TRUE(r.comPortOption);
        for (PortRequest q : {PortRequest::baudRate, PortRequest::dataSize, PortRequest::parity, PortRequest::stopSize})
            EXPECT_TRUE(r.confirmed[int(q)]) << portRequestName(q);
        EXPECT_EQ(r.acknowledged.baud, c.asked.baud);
        EXPECT_EQ(r.acknowledged.dataSize, c.asked.dataSize);
        EXPECT_EQ(r.acknowledged.parity, c.asked.parity);
        EXPECT_EQ(r.acknowledged.stopSize, c.asked.stopSize);
        // A pseudo-terminal has no DTR: ser2net never answers for it, and
        // the line is used all the same.
        char unconfirmed[256];
        unconfirmedRequests(r, unconfirmed, sizeof unconfirmed);
        EXPECT_NE(std::strstr(unconfirmed, "DTR be"), nullptr) << unconfirmed;
        EXPECT_EQ(sync(0x0D, 0x0D), 0) << sim.log();
        EXPECT_GE(rsReceiveLimitNs(), rsReceiveMs * 1000000LL);
        rsRelease();
        EXPECT_EQ(rsFd, -1);
    }
}

// A server of our own on the loopback (IPv4 or IPv6) that greets a client
// with these bytes and then echoes what it gets, or reads it and says
// nothing, until the client goes.
class LoopbackServer {
public:
    LoopbackServer(int family, Bytes greeting, bool echo) : family_(family)
    {
        listener_ = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_storage st{};
        socklen_t len = family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
        if (family == AF_INET6) {
            auto *a = reinterpret_cast<sockaddr_in6 *>(&st);
            a->sin6_family = AF_INET6;
            a->sin6_addr = in6addr_loopback;
        } else {
            auto *a = reinterpret_cast<sockaddr_in *>(&st);
            a->sin_family = AF_INET;
            a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        }
        auto *any = reinterpret_cast<sockaddr *>(&st);
        if (bind(listener_, any, len) == 0 && listen(listener_, 1) == 0 && getsockname(listener_, any, &len) == 0)
            port_ = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6 *>(&st)->sin6_port
                                             : reinterpret_cast<sockaddr_in *>(&st)->sin_port);
        thread_ = std::thread([this, greeting, echo] {
            const int c = accept(listener_, nullptr, nullptr);
            if (c < 0)
                return;
            connection_ = c;
            (void)!write(c, greeting.data(), greeting.size());
            unsigned char buf[256];
            for (ssize_t n; (n = read(c, buf, sizeof buf)) > 0;)
                if (echo)
                    (void)!write(c, buf, std::size_t(n));
        });
    }
    ~LoopbackServer()
    {
        // Ends the thread's accept or read, whichever it waits in.
        shutdown(listener_, SHUT_RDWR);
        if (connection_ >= 0)
            shutdown(connection_, SHUT_RDWR);
        thread_.join();
        if (connection_ >= 0)
            close(connection_);
        close(listener_);
    }
    int port() const { return port_; }
    std::string url(const char *scheme) const
    {
        const std::string host = family_ == AF_INET6 ? "[::1]" : "127.0.0.1";
        return std::string(scheme) + "://" + host + ":" + std::to_string(port_);
    }

private:
    int family_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> connection_{-1};
    std::thread thread_;
};

TEST_F(NetworkDriver, RawTcpOnIpv6CarriesTheBytesAsTheyAre)
{
    LoopbackServer server(AF_INET6, {}, true);
    if (server.port() == 0)
        GTEST_SKIP() << "no IPv6 loopback here";
    take(server.url("tcp"), 4, 0);
    ASSERT_TRUE(rsAcquire()) << lineErrorReason(rsError()).line[0];
    // 0xFF is no escape on a raw port: one byte out, one back.
    for (int b : {0xFF, 0x0D, 0x00})
        rsout(b);
    EXPECT_EQ(rsin(), 0xFF);
    EXPECT_EQ(rsin(), 0x0D);
    EXPECT_EQ(rsin(), 0x00);
    EXPECT_EQ(rsin(), COM_TIMEOUT);
    EXPECT_FALSE(networkLineReport().rfc2217);
}

TEST_F(NetworkDriver, AServerRefusingBinaryIsAnUnusableLine)
{
    LoopbackServer server(AF_INET, {IAC, WONT, 0, IAC, DONT, 0}, false);
    take(server.url("rfc2217"), 3, 3);
    EXPECT_FALSE(rsAcquire());
    EXPECT_TRUE(rsUnusable());
    EXPECT_EQ(rsError().fault, LineFault::notDeviceServer);
    EXPECT_STREQ(lineErrorReason(rsError()).line[0], "A kiszolgáló nem vállalja a bináris átvitelt."_cp);
    EXPECT_TRUE(rsTakeFailure());
}

} // namespace
