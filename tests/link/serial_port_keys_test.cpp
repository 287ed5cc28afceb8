// The serial driver's keyboard checks, on a console of the test's: a
// waiting key breaks a receive and a sync and stays waiting; a receive's
// wait ends on the byte or the device that goes away while it waits (the
// script runs once the driver waits); a key stops the connecting of a
// network line whose server does not answer.
#include "link/program_transfer.h"
#include "link/serial_port.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "scripted_console.h"
#include "serial_line_fixture.h"
#include "test_clock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr std::int64_t ms = TestClock::ms;

struct SerialLineKeys : ::testing::Test {
    TestClock clock;
    Pty pty;
    ScriptedConsole keyboard;

    void SetUp() override
    {
        ASSERT_FALSE(pty.slave.empty());
        dos::setConsole(&keyboard);
        setComDevices("", pty.slave);
        port(1);
        sebes(3);
        format(3);
        setmodem();
    }
    // Milliseconds on the test clock since t.
    double msSince(std::int64_t t) { return double(clock.nowNs() - t) / ms; }
    void TearDown() override
    {
        rsRelease();
        rsTakeFailure();
        dos::setConsole(nullptr);
    }
};

TEST_F(SerialLineKeys, ReceiveTimesOutAfterTheLimit)
{
    std::int64_t t = clock.nowNs();
    EXPECT_EQ(rsin(), COM_TIMEOUT);
    EXPECT_EQ(msSince(t), rsReceiveMs);
    // A byte that arrives during the wait ends it then.
    clock.after(30 * ms, [this] { pty.put({0x5A}); });
    t = clock.nowNs();
    EXPECT_EQ(rsin(), 0x5A);
    EXPECT_EQ(msSince(t), 30);
}

TEST_F(SerialLineKeys, WaitingKeyBreaksAndStaysWaiting)
{
    keyboard.key('q');
    const std::int64_t t = clock.nowNs();
    EXPECT_EQ(rsin(), COM_USER_BREAK);
    EXPECT_EQ(rsin(), COM_USER_BREAK);
    EXPECT_LT(msSince(t), rsReceiveMs);
    EXPECT_EQ(sync(0x0D, 0x0D), COM_USER_BREAK);
    EXPECT_TRUE(dos::kbhit());
    EXPECT_EQ(dos::getch(), 'q');
    // A byte already there is taken before the keyboard is looked at.
    pty.put({0x42});
    ASSERT_TRUE(waitForInput(rsFd));
    keyboard.key('r');
    EXPECT_EQ(rsin(), 0x42);
    EXPECT_EQ(rsin(), COM_USER_BREAK);
    EXPECT_EQ(dos::getch(), 'r');
}

TEST_F(SerialLineKeys, SyncIgnoresNoiseWithoutResending)
{
    // Noise 30 ms into each receive, well within its limit, 14 times: longer
    // than one limit in all. Then the answer.
    Controller c(pty, clock, [](unsigned char, std::size_t) {});
    int noise = 0;
    keyboard.onExhausted = [&] {
        if (noise > 14)
            return;
        clock.advance(30 * ms);
        pty.put({static_cast<unsigned char>(noise == 14 ? 0x01 : noise % 2 ? 0x00 : 0x0E)});
        ++noise;
    };
    EXPECT_EQ(sync(0x01, 0x01), 0);
    EXPECT_EQ(noise, 15);
    EXPECT_EQ(c.bytes(), std::vector<unsigned char>{0x01});
}

TEST_F(SerialLineKeys, VanishingDeviceDuringAReceive)
{
    // Gone once the driver waits.
    keyboard.onExhausted = [this] { pty.closeMaster(); };
    const std::int64_t t = clock.nowNs();
    EXPECT_EQ(rsin(), COM_TIMEOUT);
    EXPECT_LT(msSince(t), rsReceiveMs);
    EXPECT_EQ(pty.master, -1) << "the driver did not wait";
    EXPECT_EQ(rsError().fault, LineFault::lost);
}

TEST_F(SerialLineKeys, AKeyStopsConnectingToAServerThatDoesNotAnswer)
{
    // A port that takes connections (the kernel's backlog) and never says a word.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len), 0);
    setComDevices("", "rfc2217://127.0.0.1:" + std::to_string(ntohs(a.sin_port)));
    setmodem();
    // Pressed once the driver waits for the telnet answer.
    keyboard.onExhausted = [this] { keyboard.key('q'); };
    EXPECT_EQ(openingSync(), COM_USER_BREAK);
    EXPECT_EQ(rsFd, -1);
    EXPECT_FALSE(rsUnusable());
    EXPECT_FALSE(rsTakeFailure());
    EXPECT_EQ(dos::getch(), 'q');
    close(listener);
}

} // namespace
