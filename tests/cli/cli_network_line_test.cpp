// The commands that talk to the controller through a network serial server:
// Debian's ser2net in RFC 2217 mode and as a raw TCP port, its line the
// simulator's pseudo-terminal, on this machine's loopback. Every transfer
// delivers and reads back the 50 slots byte for byte; a server that goes
// away mid-send is a lost line; a port nobody listens on is refused.
#include "cli_runner.h"
#include "program_records.h"
#include "ser2net_process.h"
#include "sim_process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <string>

namespace {

using clirun::Outcome;

// ora.dat as the program saves it, every slot its own (the empty ones'
// frames carry 0xFF, the telnet escape). The file holds hours and minutes
// in packed BCD.
std::string fullProgramFile()
{
    std::string f(10, '\0');
    f[0] = char(0xF0);
    f[9] = 0x55;
    for (int n = 1; n <= 50; ++n) {
        Record r = distinctSlot(n);
        for (int i : {2, 3, 5, 6})
            r[std::size_t(i)] = static_cast<unsigned char>(r[std::size_t(i)] / 10 * 16 + r[std::size_t(i)] % 10);
        f.append(reinterpret_cast<const char *>(r.data()), r.size());
    }
    return f;
}

// What `ora clock` prints.
const std::regex clockLine("\\d{4}-\\d\\d-\\d\\d \\S+ \\d\\d:\\d\\d\n");

struct LineCase {
    const char *speed, *format;   // the program's settings, and the simulator's
    const char *seen;             // what the simulator logs of the line ser2net set
};

class NetworkLine : public ::testing::Test {
protected:
    TempFolder dir;
    SimProcess sim{dir};
    Ser2netProcess server{dir};

    void SetUp() override
    {
        if (const std::string why = Ser2netProcess::unavailable(); !why.empty())
            GTEST_SKIP() << why;
    }

    void startBoth(const LineCase &c, Ser2netProcess::Accepter a, const std::string &rawLine = "",
                   std::vector<std::string> simSwitches = {"--fast"})
    {
        simSwitches.insert(simSwitches.end(), {"--speed", c.speed, "--format", c.format});
        ASSERT_EQ(sim.start(simSwitches), "");
        ASSERT_EQ(server.start(a, sim.pty(), rawLine), "");
    }

    Outcome ora(const std::string &target, std::vector<std::string> args, const LineCase &c)
    {
        args.insert(args.end(), {"--speed", c.speed, "--format", c.format});
        clirun::Options o = clirun::inDir(dir.path);
        o.env = {{"ORA_COM2", target}};
        return clirun::runOra(args, o);
    }

    std::string file(const std::string &name) const { return dir / name; }

    // Clock set and read, send with its read-back, fetch, EEPROM store.
    void everyTransfer(const LineCase &c)
    {
        const std::string url = server.url();
        Outcome set = ora(url, {"clock", "--set"}, c);
        EXPECT_EQ(set.status, 0) << set.err << sim.log();
        Outcome read = ora(url, {"clock"}, c);
        EXPECT_EQ(read.status, 0) << read.err;
        EXPECT_TRUE(std::regex_match(read.out, clockLine)) << read.out;

        const std::string programs = fullProgramFile();
        clirun::writeFile(file("ora.dat"), programs);
        Outcome send = ora(url, {"send", "--verify", "--yes", "ora.dat"}, c);
        EXPECT_EQ(send.status, 0) << send.err;
        Outcome fetch = ora(url, {"fetch", "back.dat"}, c);
        EXPECT_EQ(fetch.status, 0) << fetch.err;
        EXPECT_EQ(clirun::readFile(file("back.dat")), programs);
        Outcome store = ora(url, {"seeprom", "--yes"}, c);
        EXPECT_EQ(store.status, 0) << store.err;
    }
};

const LineCase lineCases[] = {
    {"4800", "8E2", "the program's end is at 4800 baud, 2 stop bits"},
    {"600", "8N1", "the program's end is at 600 baud, 1 stop bit"},
};

TEST_F(NetworkLine, EveryTransferThroughRfc2217AtBothSettings)
{
    for (const LineCase &c : lineCases) {
        SCOPED_TRACE(std::string(c.speed) + " " + c.format);
        startBoth(c, Ser2netProcess::Accepter::rfc2217);
        everyTransfer(c);
        // ser2net set its line from what the program asked for.
        EXPECT_TRUE(sim.waitForLog(c.seen)) << sim.log();
        EXPECT_EQ(sim.log().find("garbled"), std::string::npos) << sim.log();
        server.stop();
        sim.stop();
    }
}

TEST_F(NetworkLine, RawTcpCarriesTheBytesAsTheyAre)
{
    // The far end's settings are its own: the raw port's line is set in ser2net.
    const LineCase c = lineCases[0];
    startBoth(c, Ser2netProcess::Accepter::raw, "4800e82");
    const std::string url = server.url();
    ASSERT_EQ(url.rfind("tcp://", 0), 0u);
    const std::string programs = fullProgramFile();
    clirun::writeFile(file("ora.dat"), programs);
    Outcome send = ora(url, {"send", "--yes", "ora.dat"}, c);
    EXPECT_EQ(send.status, 0) << send.err << server.output();
    Outcome fetch = ora(url, {"fetch", "back.dat"}, c);
    EXPECT_EQ(fetch.status, 0) << fetch.err;
    EXPECT_EQ(clirun::readFile(file("back.dat")), programs);
}

TEST_F(NetworkLine, AServerGoneMidSendIsALostLine)
{
    // At line pace, so that the send is still going when the server goes.
    const LineCase c = lineCases[0];
    startBoth(c, Ser2netProcess::Accepter::rfc2217, "", {});
    clirun::writeFile(file("ora.dat"), fullProgramFile());
    clirun::Options o = clirun::inDir(dir.path);
    o.env = {{"ORA_COM2", server.url()}};
    const std::vector<std::string> args = {"send", "--yes", "ora.dat", "--speed", c.speed, "--format", c.format};
    bool killed = false;
    // Ten slots through (a line each on standard error), then the server goes.
    Outcome r = clirun::runOnPipes([&] { clirun::detail::execChild(args, o); }, o,
                                   [&](pid_t, const Outcome &sofar) {
                                       if (!killed && std::count(sofar.err.begin(), sofar.err.end(), '\n') >= 10) {
                                           server.kill();
                                           killed = true;
                                       }
                                   });
    ASSERT_TRUE(killed) << r.err;
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("A hálózati kapcsolat megszakadt."), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Program átküldés: 50. program"), std::string::npos) << r.err;
}

TEST_F(NetworkLine, AServerWhoseLineIsTakenIsBusyAndWaitedFor)
{
    const LineCase c = lineCases[0];
    startBoth(c, Ser2netProcess::Accepter::rfc2217);
    // Another client holds the server's line (ser2net takes one at a time).
    int holder = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(server.port()));
    ASSERT_EQ(connect(holder, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);

    Outcome busy = ora(server.url(), {"clock"}, c);
    EXPECT_EQ(busy.status, 2);
    EXPECT_NE(busy.err.find("A kiszolgáló vonalát más használja."), std::string::npos) << busy.err;

    // With --wait the command waits, and has the line once it is let go.
    clirun::Options o = clirun::inDir(dir.path);
    o.env = {{"ORA_COM2", server.url()}};
    const std::vector<std::string> args = {"clock", "--wait", "60", "--speed", c.speed, "--format", c.format};
    Outcome waited = clirun::runOnPipes([&] { clirun::detail::execChild(args, o); }, o,
                                        [&](pid_t, const Outcome &sofar) {
                                            if (holder >= 0 && sofar.err.find("Várakozás") != std::string::npos) {
                                                close(holder);
                                                holder = -1;
                                            }
                                        });
    EXPECT_EQ(holder, -1) << waited.err;
    EXPECT_EQ(waited.status, 0) << waited.err;
    EXPECT_TRUE(std::regex_match(waited.out, clockLine)) << waited.out;
    if (holder >= 0)
        close(holder);
}

// ora ports asks a device server once, at hom.cfg's settings (none here:
// 4800 8E2), and says what it did not confirm: ser2net sets no DTR on a
// pseudo-terminal and never answers that request.
TEST_F(NetworkLine, PortsSaysWhatTheServerDidNotConfirm)
{
    startBoth(lineCases[0], Ser2netProcess::Accepter::rfc2217);
    clirun::Options o = clirun::inDir(dir.path);
    o.env = {{"ORA_COM2", server.url()}};
    const Outcome r = clirun::runOra({"ports"}, o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("kapcsolódás: rendben (COM2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("a kiszolgáló nem nyugtázta: DTR be"), std::string::npos) << r.out;
}

// The line named once in the user's ports file, by `ora ports --set`: the
// clock is read through the device server.
TEST_F(NetworkLine, APortsFileNamesTheServer)
{
    startBoth(lineCases[0], Ser2netProcess::Accepter::rfc2217);
    clirun::Options o = clirun::inDir(dir.path);
    o.env = {{"ORA_COM1", ""}, {"ORA_COM2", ""}, {"ORA_COM3", ""}, {"ORA_COM4", ""},
             {"XDG_CONFIG_HOME", dir / "config"}};
    const Outcome set = clirun::runOra({"ports", "--set", "COM2", server.url()}, o);
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_NE(clirun::readFile(dir / "config/ora/ports").find("COM2 = " + server.url()), std::string::npos);
    const Outcome read = clirun::runOra({"clock"}, o);
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_TRUE(std::regex_match(read.out, clockLine)) << read.out;
}

TEST_F(NetworkLine, APortNobodyListensOnRefusesTheConnection)
{
    const std::string url = "rfc2217://127.0.0.1:" + std::to_string(freeLoopbackPort());
    Outcome r = ora(url, {"clock"}, lineCases[0]);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("COM2: " + url + " A kiszolgáló elutasította a kapcsolatot."), std::string::npos) << r.err;
}

} // namespace
