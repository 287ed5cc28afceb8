// `ora ports` and the ports file through the real build/ora: a COM named in
// the user's file (written by `ora ports --set`) is the line the commands
// use; a bad line stops them with its file and line; `ora ports` says what
// each COM is, where that came from and who holds it.
#include "cli_runner.h"
#include "sim_process.h"

#include <gtest/gtest.h>

#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

namespace {

using clirun::Outcome;
namespace fs = std::filesystem;

class PortsCommand : public ::testing::Test {
protected:
    TempFolder dir;
    SimProcess sim{dir};
    std::string portsFile = dir / "config/ora/ports";

    // ora with no COM set in the environment unless env says so, and the
    // user's ports file in the test's folder.
    Outcome ora(const std::vector<std::string> &args, std::vector<std::pair<std::string, std::string>> env = {})
    {
        clirun::Options o = clirun::inDir(dir.path);
        o.env = {{"ORA_COM1", ""}, {"ORA_COM2", ""}, {"ORA_COM3", ""}, {"ORA_COM4", ""},
                 {"XDG_CONFIG_HOME", dir / "config"}};
        o.env.insert(o.env.end(), env.begin(), env.end());
        return clirun::runOra(args, o);
    }

    // A stable name for the simulator's line, as udev makes them.
    std::string byIdLink()
    {
        fs::create_directories(dir.path / "serial/by-id");
        const std::string link = dir / "serial/by-id/usb-Test_Controller_T0001-if00-port0";
        fs::create_symlink(sim.pty(), link);
        return link;
    }
};

TEST_F(PortsCommand, SetMapsCom2ToAByIdLinkWhichTheCommandsThenUse)
{
    ASSERT_EQ(sim.start({"--fast"}), "");
    const std::string link = byIdLink();
    fs::create_directories(dir.path / "config/ora");
    writeFile(portsFile, "# bench\nCOM2 = /dev/ttyUSB9   # the old adapter\nCOM3 = tcp://plc-12:4002\n");

    Outcome r = ora({"ports", "--set", "COM2", link});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(clirun::readFile(portsFile),
              "# bench\nCOM2 = " + link + " # the old adapter\nCOM3 = tcp://plc-12:4002\n");
    // Nothing of the save is left beside it.
    EXPECT_EQ(folderEntries(dir.path / "config/ora"), std::vector<std::string>{"ports"});

    r = ora({"clock"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::regex_match(r.out, std::regex("\\d{4}-\\d\\d-\\d\\d \\S+ \\d\\d:\\d\\d\n"))) << r.out;
    EXPECT_TRUE(sim.waitForLog("0B")) << sim.log();

    r = ora({"ports"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("COM2 = " + link + "  (" + portsFile + ", 2. sor)\n    megvan: pszeudoterminál"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("COM1 = /dev/ttyS0  (alapértelmezés)"), std::string::npos) << r.out;

    // The environment still wins, and --set says so.
    r = ora({"ports", "--set", "COM2", link}, {{"ORA_COM2", "/dev/ttyACM3"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("az ORA_COM2 környezeti változó felülírja: /dev/ttyACM3"), std::string::npos) << r.err;
}

TEST_F(PortsCommand, BadLinesStopTheLineCommandsWithFileAndLine)
{
    fs::create_directories(dir.path / "config/ora");
    const std::string bad = "COM2 = /dev/ttyUSB0\nCOM3 = ttyUSB1\n";
    writeFile(portsFile, bad);
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"clock"}, {"fetch", "x.dat"}, {"seeprom", "--yes"}, {"ports"}}) {
        SCOPED_TRACE(args[0]);
        Outcome r = ora(args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("ora: " + portsFile + ":2: COM3: az eszközt teljes útvonallal kell megadni"),
                  std::string::npos)
            << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "x.dat"));

    // --set keeps the operator's bad line of another port, and refuses;
    // setting the bad line's own port mends it.
    Outcome r = ora({"ports", "--set", "COM4", "/dev/ttyUSB2"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(portsFile + ":2:"), std::string::npos) << r.err;
    EXPECT_EQ(clirun::readFile(portsFile), bad);
    r = ora({"ports", "--set", "COM3", "rfc2217://[::1]:4001"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(clirun::readFile(portsFile), "COM2 = /dev/ttyUSB0\nCOM3 = rfc2217://[::1]:4001\n");

    struct Case {
        std::vector<std::string> args;
        const char *says;
    } usage[] = {
        {{"ports", "--set", "COM5", "/dev/ttyUSB0"}, "érvénytelen port: COM5"},
        {{"ports", "--set", "COM2"}, "hiányzik, mire mutasson a port"},
        {{"ports", "--set", "COM2", "ttyUSB0"}, "teljes útvonallal"},
        {{"ports", "--set", "COM2", "tcp://host"}, "hiányzik a TCP-port"},
        {{"ports", "/dev/ttyUSB0"}, "fölösleges argumentum"},
    };
    for (const Case &c : usage) {
        SCOPED_TRACE(c.args.back());
        r = ora(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_EQ(clirun::readFile(portsFile), "COM2 = /dev/ttyUSB0\nCOM3 = rfc2217://[::1]:4001\n");

    // A file that cannot be read at all is named as a whole, and not written over.
    fs::remove(portsFile);
    fs::create_directory(portsFile);
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"clock"}, {"ports", "--set", "COM2", "/dev/ttyUSB0"}}) {
        SCOPED_TRACE(args.back());
        r = ora(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("ora: " + portsFile + ": nem olvasható: "), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::is_directory(portsFile));
}

TEST_F(PortsCommand, TellsWhatEachPortIsWhereItCameFromAndWhoHoldsIt)
{
    ASSERT_EQ(sim.start({"--fast"}), "");
    // The line held as the program holds it: an advisory lock.
    const int fd = open(sim.pty().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    fs::create_directories(dir.path / "config/ora");
    writeFile(portsFile, "COM1 = rfc2217://10.0.0.7:4001\nCOM4 = /dev/null\n");
    writeFile(dir / "plain", "");

    struct Case {
        const char *what;
        std::vector<std::pair<std::string, std::string>> env;
        std::vector<std::string> says;
    } cases[] = {
        {"a pseudo-terminal from the environment, held",
         {{"ORA_COM2", sim.pty()}},
         {"COM2 = " + sim.pty() + "  (az ORA_COM2 környezeti változóból)\n    megvan: pszeudoterminál (",
          "    megnyithatja: igen", "    használja: cli_tests (PID " + std::to_string(getpid()) + ")\n"}},
        {"a device server, RFC 2217, from the file",
         {},
         {"COM1 = rfc2217://10.0.0.7:4001  (" + portsFile + ", 1. sor)\n"
          "    hálózati cím, RFC 2217 (10.0.0.7, 4001-es port): a program műveletenként kapcsolódik"}},
        {"a raw TCP port, whose far end keeps its own settings",
         {{"ORA_COM3", "tcp://[::1]:4002"}},
         {"COM3 = tcp://[::1]:4002  (az ORA_COM3 környezeti változóból)\n"
          "    hálózati cím, nyers TCP (::1, 4002-es port): a túloldal beállításai a sajátjai"}},
        {"no serial line", {}, {"COM4 = /dev/null  (" + portsFile + ", 2. sor)\n    nincs meg: /dev/null nem soros vonal\n"}},
        {"a plain file", {{"ORA_COM4", dir / "plain"}}, {"    nincs meg: " + (dir / "plain") + " nem soros vonal\n"}},
        {"not there", {{"ORA_COM2", dir / "gone"}}, {"COM2 = " + (dir / "gone") + "  (az ORA_COM2 környezeti változóból)\n"
                                                     "    nincs meg: az eszköz nem található\n"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Outcome r = ora({"ports"}, c.env);
        EXPECT_EQ(r.status, 0) << r.err;
        for (const std::string &s : c.says)
            EXPECT_NE(r.out.find(s), std::string::npos) << s << "\n---\n" << r.out;
    }
    close(fd);
    Outcome r = ora({"ports"}, {{"ORA_COM2", sim.pty()}});
    EXPECT_NE(r.out.find("    használja: senki\n"), std::string::npos) << r.out;

    // A serial port of the machine that no COM names is listed after them,
    // where the machine has one (COM1 points at the network here).
    const std::string type = clirun::readFile("/sys/class/tty/ttyS0/type");
    if (!type.empty() && type[0] != '0' && fs::exists("/dev/ttyS0")) {
        const std::string uart = "\nSoros eszközök, amelyekre egyik COM sem mutat:\n/dev/ttyS0  valódi soros port (UART";
        EXPECT_NE(r.out.find(uart), std::string::npos) << r.out;
    }
}

} // namespace
