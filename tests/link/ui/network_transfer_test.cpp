// The controller dialog's send and read-back through a network serial
// server (Debian's ser2net in RFC 2217 mode, on the simulator's
// pseudo-terminal): the full-screen program reaches the controller there as
// on a local line, a server that goes away is a lost line, and the next
// operation connects afresh.
#include "transfer_fixture.h"

#include "program_records.h"
#include "ser2net_process.h"

namespace {

class NetworkTransfer : public TransferTest {
protected:
    Ser2netProcess server{dir};

    void SetUp() override
    {
        if (const std::string why = Ser2netProcess::unavailable(); !why.empty())
            GTEST_SKIP() << why;
        TransferTest::SetUp();
    }

    // The simulator at 4800 8E2 behind ser2net, COM2 on the server.
    void startServer(std::vector<std::string> simSwitches)
    {
        simSwitches.insert(simSwitches.end(), {"--speed", "4800", "--format", "8E2"});
        ASSERT_EQ(sim.start(simSwitches), "");
        ASSERT_EQ(server.start(Ser2netProcess::Accepter::rfc2217, sim.pty()), "");
        useCom2(server.url(), 3, 3);
    }

    int programFrames() const
    {
        int n = 0;
        for (const std::string &f : received())
            n += f.size() == 18 * 3 - 1;
        return n;
    }
};

TEST_F(NetworkTransfer, SendAndReadBackGiveTheTableBack)
{
    startServer({"--fast"});
    for (int n = 1; n <= programCount; ++n)
        std::memcpy(SerData[n - 1], distinctSlot(n).data(), recordLength);
    unsigned char sent[programCount][recordLength];
    std::memcpy(sent, SerData, sizeof sent);
    answerBox();   // the question before a send
    run(cmDataallit);
    EXPECT_EQ(programFrames(), 50) << sim.log();

    fillEmptySlots();
    run(cmDatatolt);
    for (int n = 1; n <= programCount; ++n)
        EXPECT_EQ(std::memcmp(SerData[n - 1], sent[n - 1], recordLength), 0) << "slot " << n;
}

TEST_F(NetworkTransfer, AConnectionTheServerClosedIsMadeAfreshByTheNextOperation)
{
    startServer({"--fast"});
    const size_t first = answerBox();
    run(cmOratolt);
    EXPECT_TRUE(seen(first).shows("Adatok letöltve")) << seen(first).text();
    ASSERT_GE(rsFd, 0) << "the dialog holds the line between its operations";
    // The server starts again on its port: the connection held is dead.
    server.stop();
    ASSERT_EQ(server.start(Ser2netProcess::Accepter::rfc2217, sim.pty(), "", true, server.port()), "");
    const size_t second = answerBox();
    run(cmOratolt);
    EXPECT_TRUE(seen(second).shows("Adatok letöltve")) << seen(second).text();
}

TEST_F(NetworkTransfer, AServerGoneMidSendIsALostLine)
{
    // At line pace, so that the send is still going when the server goes.
    startServer({});
    answerBox();
    watch([this] {
        if (programFrames() < 10)
            return false;
        server.kill();
        return true;
    });
    answerWindow("Timeout !!!");
    const size_t why = answerBox();
    run(cmDataallit);
    EXPECT_LT(programFrames(), 50);
    EXPECT_TRUE(seen(why).shows("COM2")) << seen(why).text();
    EXPECT_TRUE(seen(why).shows(server.url())) << seen(why).text();
    EXPECT_TRUE(seen(why).shows("A hálózati kapcsolat megszakadt.")) << seen(why).text();

    // The server back: the next operation connects afresh.
    ASSERT_EQ(server.start(Ser2netProcess::Accepter::rfc2217, sim.pty(), "", true, server.port()), "");
    const size_t read = answerBox();
    run(cmOratolt);
    EXPECT_TRUE(seen(read).shows("Adatok letöltve")) << seen(read).text();
}

} // namespace
