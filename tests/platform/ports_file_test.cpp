// The ports file: what its lines map, which it refuses and why (with the
// file and line), how a port is rewritten in its text, and which source of a
// COM port's target wins: the environment, the user's file, the default.
#include "file_contents.h"
#include "platform/com_ports.h"
#include "codepage/codepage.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A reason as the command line writes it.
std::string utf8(const std::string &cp852)
{
    std::string out;
    // The strings passed in are CP852 bytes, each looked up in a table of Unicode values. The cast
    // matters because plain char may be signed: an accented letter, 0x80 or above, would then
    // index before the start of the table.
    for (char c : cp852)
        codepage::appendUtf8(out, codepage::toUnicode[static_cast<unsigned char>(c)]);
    return out;
}

TEST(PortsFile, MapsEachPortOnceAndRefusesBadLinesWithTheirLine)
{
    // Besides the mappings, the text mixes in a whole-line comment, a blank line, leading spaces,
    // a lower-case port name, an '=' without spaces, a trailing comment and a CR LF ending. The
    // ports are out of order too, so a target has to be stored by port number and not by position.
    const std::string text = "# the lab's adapters\n"
                             "\n"
                             "COM2 = /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0\n"
                             "  com3=rfc2217://10.0.0.7:4001   # the hall's device server\n"
                             "COM4 = tcp://[fe80::1]:4002\r\n"
                             "COM1 = /dev/ttyS#1\n";
    const PortsFile f = parsePortsFile(text, "/x/ports");
    // The streamed reason is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(f.errors.empty()) << f.errors.front().reason;
    EXPECT_EQ(f.target[0], "/dev/ttyS#1");   // '#' inside a path is no comment
    EXPECT_EQ(f.target[1], "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    EXPECT_EQ(f.target[2], "rfc2217://10.0.0.7:4001");
    EXPECT_EQ(f.target[3], "tcp://[fe80::1]:4002");
    EXPECT_EQ(f.line[1], 3);
    EXPECT_EQ(f.line[2], 4);

    // The second member is only a fragment of the expected reason, in UTF-8, so the wording around
    // it may change. Ports 0 and 65536 lie just outside the accepted range at either end, and 40x1
    // shows that leading digits alone are not enough.
    struct Case {
        const char *line, *says;
    } bad[] = {
        {"COM2 /dev/ttyUSB0", "nem PORT = CÉL alakú sor"},
        {"COM5 = /dev/ttyUSB0", "ismeretlen port: COM5"},
        {"COM2 =", "hiányzik, mire mutat a port"},
        {"COM2 = ttyUSB0", "teljes útvonallal"},
        {"COM2 = telnet://host:23", "ismeretlen cím"},
        {"COM2 = rfc2217://host", "hiányzik a TCP-port"},
        {"COM2 = tcp://:4001", "hiányzik a gép neve"},
        {"COM2 = tcp://host:0", "1 és 65535"},
        {"COM2 = tcp://host:65536", "1 és 65535"},
        {"COM2 = tcp://host:40x1", "1 és 65535"},
        {"COM2 = tcp://::1:4001", "szögletes zárójelbe"},
        {"COM2 = rfc2217://[::1]4001", "[IPv6-CÍM]:PORT"},
        {"COM2 = /dev/tty\x01USB0", "vezérlőkaraktert"},
    };
    for (const Case &c : bad) {
        SCOPED_TRACE(c.line);
        // A good mapping before and after: the bad line alone is left out.
        const PortsFile g = parsePortsFile(std::string("COM1 = /dev/ttyUSB1\n") + c.line + "\nCOM3 = /dev/ttyACM0\n",
                                           "/etc/ora/ports");
        // An ASSERT, since errors[0] is read next; a failure leaves the whole test, not just this
        // case.
        ASSERT_EQ(g.errors.size(), 1u);
        EXPECT_EQ(g.errors[0].file, "/etc/ora/ports");
        EXPECT_EQ(g.errors[0].line, 2);
        EXPECT_NE(utf8(g.errors[0].reason).find(c.says), std::string::npos) << utf8(g.errors[0].reason);
        EXPECT_EQ(g.target[0], "/dev/ttyUSB1");
        EXPECT_EQ(g.target[2], "/dev/ttyACM0");
        EXPECT_EQ(g.target[1], "");
    }
    // A port named twice: the first stands, the second is refused.
    const PortsFile twice = parsePortsFile("COM2 = /dev/a\nCOM2 = /dev/b\n", "p");
    ASSERT_EQ(twice.errors.size(), 1u);
    EXPECT_EQ(twice.errors[0].line, 2);
    EXPECT_EQ(twice.target[1], "/dev/a");
}

TEST(PortsFile, SettingAPortRewritesItsLineAndKeepsEverythingElse)
{
    struct Case {
        const char *what, *before, *after;
    } cases[] = {
        {"an empty file", "", "COM2 = /dev/new\n"},
        {"appended after the others, a last line without its line break",
         "# mine\nCOM1 = /dev/ttyUSB1", "# mine\nCOM1 = /dev/ttyUSB1\nCOM2 = /dev/new\n"},
        {"rewritten in place, its comment kept, a later mapping of it dropped",
         "# top\nCOM2 = /dev/old   # bench\nCOM3 = tcp://h:1\n\ncom2 = /dev/older\n# end\n",
         "# top\nCOM2 = /dev/new # bench\nCOM3 = tcp://h:1\n\n# end\n"},
        {"a bad line of that port mended", "COM2 = ttyUSB0\nCOM4 = /dev/x\n", "COM2 = /dev/new\nCOM4 = /dev/x\n"},
        {"a commented-out mapping stays a comment", "#COM2 = /dev/was\n", "#COM2 = /dev/was\nCOM2 = /dev/new\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument is the zero-based port, so 1 rewrites COM2. The whole text is
        // compared, which also fixes the spacing: the three spaces before "# bench" come back as
        // one.
        EXPECT_EQ(withPortSet(c.before, 1, "/dev/new"), c.after);
    }
}

TEST(ComPorts, TheEnvironmentWinsOverTheUsersFileWhichWinsOverTheDefault)
{
    TempFolder dir;
    setenv("XDG_CONFIG_HOME", dir.path.c_str(), 1);
    std::filesystem::create_directories(dir.path / "ora");
    writeFile(dir / "ora/ports", "COM2 = rfc2217://127.0.0.1:4001\nCOM3 = /dev/ttyUSB7\nCOM4 = nonsense\n");
    // Variables inherited from the shell would win over the file and hide what it maps, so they
    // are cleared first.
    for (const char *v : {"ORA_COM1", "ORA_COM2", "ORA_COM3", "ORA_COM4"})
        unsetenv(v);
    // COM3 now has a target in both places, /dev/ttyUSB7 in the file and /dev/ttyACM0 here, which
    // is what the precedence check further down needs.
    setenv("ORA_COM3", "/dev/ttyACM0", 1);
    const std::vector<PortsFileError> &errors = loadComPorts();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, dir / "ora/ports");
    EXPECT_EQ(errors[0].line, 3);

    // COM1 is named by neither the file nor the environment, so it shows the default.
    EXPECT_EQ(comTarget(0).target, "/dev/ttyS0");
    EXPECT_EQ(comTarget(0).source, ComSource::standard);
    EXPECT_EQ(comTarget(1).target, "rfc2217://127.0.0.1:4001");
    EXPECT_EQ(comTarget(1).source, ComSource::file);
    EXPECT_EQ(comTarget(1).line, 1);
    EXPECT_EQ(comTarget(2).target, "/dev/ttyACM0");
    EXPECT_EQ(comTarget(2).source, ComSource::environment);
    EXPECT_EQ(comTarget(3).target, "/dev/ttyS3");   // its line was refused
    EXPECT_EQ(std::string(comDevice(1)), "rfc2217://127.0.0.1:4001");

    // A network address is present until a connection says otherwise: the
    // settings dialog offers the ports up to it.
    setenv("ORA_COM1", "/nonexistent/com1", 1);
    // The environment changes here without another loadComPorts(), and the answers below are
    // expected to follow it.
    setenv("ORA_COM3", "/nonexistent/com3", 1);
    setenv("ORA_COM4", "tcp://plc-12:4002", 1);
    EXPECT_TRUE(comPresent(1));
    EXPECT_FALSE(comPresent(2));
    // The result is the number of the highest port present, not how many there are: COM1 and COM3
    // are missing, yet COM4 makes it 4. Once COM4 loses its address, COM2 is the last one and it
    // is 2.
    EXPECT_EQ(comPortsPresent(), 4);
    unsetenv("ORA_COM4");
    EXPECT_EQ(comPortsPresent(), 2);

    std::string host;
    int port = 0;
    EXPECT_TRUE(networkAddress("rfc2217://[::1]:4001", host, port));
    // The brackets only separate an IPv6 address from its port and are not part of the host handed
    // back.
    EXPECT_EQ(host, "::1");
    EXPECT_EQ(port, 4001);
    EXPECT_EQ(targetKind("tcp://plc-12:4002"), TargetKind::tcp);
    EXPECT_EQ(targetKind("/dev/ttyUSB0"), TargetKind::device);
    EXPECT_FALSE(networkAddress("/dev/ttyUSB0", host, port));

    // Without the file nothing but the defaults; the other tests' ports again.
    unsetenv("XDG_CONFIG_HOME");
    setenv("XDG_CONFIG_HOME", "/nonexistent/config", 1);
    // A missing file is not an error, and loading again drops the earlier mappings: COM2 goes from
    // the rfc2217 address back to its default.
    EXPECT_TRUE(loadComPorts().empty());
    EXPECT_EQ(comTarget(1).target, "/dev/ttyS1");
    // Set only after the default was checked, as the variable would have hidden it. COM1 and COM3
    // still have their nonexistent paths from above, so all four ports end up pointing at nothing.
    setenv("ORA_COM2", "/nonexistent/com2", 1);
    setenv("ORA_COM4", "/nonexistent/com4", 1);
}

} // namespace
