// The serial driver over real pseudo-terminals, with no keyboard, as the
// command line runs it: the line settings for every speed and format, sync
// with its resends and tick count, a line that vanishes, a line another
// program holds. Its keyboard checks: serial_port_keys_test.
#include "link/line_error.h"
#include "link/line_holder.h"
#include "link/serial_port.h"
#include "platform/com_ports.h"
#include "platform/console.h"
#include "codepage/cp852_literal.h"
#include "child_process.h"
#include "device_holder.h"
#include "serial_line_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::int64_t ms = TestClock::ms;
const double tickMs = 54.925494;

struct SerialLine : ::testing::Test {
    TestClock clock;
    Pty pty;

    void SetUp() override
    {
        ASSERT_FALSE(pty.slave.empty());
        dos::setConsole(nullptr);
        setComDevices("", pty.slave);
        open(1, 3, 3);
    }

    // Milliseconds on the test clock since t.
    double msSince(std::int64_t t) { return double(clock.nowNs() - t) / ms; }
    void TearDown() override
    {
        rsRelease();
        rsTakeFailure();
    }

    void open(int portIndex, int speed, int frame)
    {
        port(portIndex);
        sebes(speed);
        format(frame);
        setmodem();
    }
};

struct Frame {
    int index;
    bool twoStop, parity, odd;
};

TEST_F(SerialLine, ProgramsEverySpeedAndFormatAsTheOtherEndReadsIt)
{
    const Frame frames[] = {{0, false, false, false}, {1, true, false, false}, {2, false, true, false},
                            {3, true, true, false},   {4, false, true, true},  {5, true, true, true},
                            // Outside the table: 0x1B, one stop bit, even parity.
                            {6, false, true, false},  {-1, false, true, false}};
    const speed_t speeds[] = {B600, B1200, B2400, B4800, B9600};
    const int fd = rsFd;
    ASSERT_GE(fd, 0) << int(rsError().fault);
    for (int s = 0; s < 5; ++s)
        for (const Frame &f : frames) {
            SCOPED_TRACE("speed " + std::to_string(s) + " format " + std::to_string(f.index));
            sebes(s);
            format(f.index);
            setmodem();
            ASSERT_EQ(rsFd, fd) << "the open device is reprogrammed in place; fault " << int(rsError().fault) << " errno " << rsError().error;
            termios other;
            ASSERT_EQ(tcgetattr(pty.master, &other), 0);
            EXPECT_EQ(cfgetospeed(&other), speeds[s]);
            EXPECT_EQ(cfgetispeed(&other), speeds[s]);
            EXPECT_EQ(other.c_cflag & CSIZE, tcflag_t(CS8));
            EXPECT_EQ((other.c_cflag & CSTOPB) != 0, f.twoStop);
            // A pseudo-terminal drops the parity; what was asked shows it.
            const termios &a = rsAsked;
            EXPECT_EQ(cfgetospeed(&a), speeds[s]);
            EXPECT_EQ((a.c_cflag & CSTOPB) != 0, f.twoStop);
            EXPECT_EQ((a.c_cflag & PARENB) != 0, f.parity);
            EXPECT_EQ((a.c_cflag & PARODD) != 0, f.odd);
            EXPECT_EQ(a.c_cflag & CSIZE, tcflag_t(CS8));
            // Receiver on, modem lines ignored, no hang-up on close, no flow control.
            EXPECT_EQ(a.c_cflag & (CREAD | CLOCAL | HUPCL | CRTSCTS), tcflag_t(CREAD | CLOCAL));
            // Raw, and a byte with a parity error is passed on as it came.
            EXPECT_EQ(a.c_iflag & (INPCK | IGNPAR | PARMRK | ISTRIP | ICRNL | IXON | IXOFF | IGNBRK | BRKINT), 0u);
            EXPECT_EQ(a.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
            EXPECT_EQ(a.c_oflag & OPOST, 0u);
        }
    // A speed index outside the table: 4800 bit/s.
    sebes(9);
    setmodem();
    EXPECT_EQ(cfgetospeed(&rsAsked), speed_t(B4800));
}

TEST_F(SerialLine, PortAloneChangesNothingSetmodemMovesToTheNewDevice)
{
    Pty com1;
    setComDevices(com1.slave, pty.slave);
    port(0);
    EXPECT_EQ(RS_port, 0);
    EXPECT_EQ(std::string(rsDevice), pty.slave);
    setmodem();
    EXPECT_EQ(std::string(rsDevice), com1.slave);
    // The first device is free again.
    int fd = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    close(fd);
    // A port index outside 0..3 is COM2.
    port(7);
    setmodem();
    EXPECT_EQ(std::string(rsDevice), pty.slave);
}

TEST_F(SerialLine, EveryByteValuePassesUnchangedBothWays)
{
    std::vector<unsigned char> all(256);
    for (int i = 0; i < 256; ++i)
        all[std::size_t(i)] = static_cast<unsigned char>(i);
    sebes(4);
    format(0);
    setmodem();
    pty.put(all);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(rsin(), i);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(rsout(i), 0);
    EXPECT_EQ(pty.take(2000, 256), all);
}

TEST_F(SerialLine, StatusTellsAWaitingByteWithoutTakingIt)
{
    EXPECT_EQ(rsstat(), 0);
    pty.put({0x33});
    ASSERT_TRUE(waitForInput(rsFd));
    EXPECT_EQ(rsstat(), 1);
    EXPECT_EQ(rsin(), 0x33);
    EXPECT_EQ(rsstat(), 0);
}

TEST_F(SerialLine, ProgrammingTheLineDiscardsWhatWaitedUnread)
{
    pty.put({1, 2, 3});
    ASSERT_TRUE(waitForInput(rsFd, 3));
    setmodem();
    EXPECT_EQ(rsin(), COM_TIMEOUT);
}

TEST_F(SerialLine, ReceiveWaitStartsWhenTheFrameHasLeft)
{
    // 600 bit/s, 8 bits, even parity, 2 stop bits: 12 bits, 20 ms a byte.
    open(1, 0, 3);
    std::int64_t t = clock.nowNs();
    for (int i = 0; i < 18; ++i)
        ASSERT_EQ(rsout(i), 0);
    const double sent = msSince(t);
    // Back with the last byte still on its way, as the UART was.
    EXPECT_EQ(sent, 17 * 20);
    t = clock.nowNs();
    EXPECT_EQ(rsin(), COM_TIMEOUT);
    EXPECT_EQ(msSince(t) + sent, 18 * 20 + rsReceiveMs);
}

TEST_F(SerialLine, SendGivesUpWhenTheLineTakesNothing)
{
    ASSERT_EQ(tcflow(rsFd, TCOOFF), 0);   // output stopped, as by a flow-control stop
    const std::int64_t t = clock.nowNs();
    EXPECT_EQ(rsout(0x41), 1);
    EXPECT_EQ(msSince(t), rsSendMs);
    ASSERT_EQ(tcflow(rsFd, TCOON), 0);
    EXPECT_EQ(rsout(0x42), 0);
    EXPECT_EQ(pty.take(500, 1), std::vector<unsigned char>{0x42});
}

TEST_F(SerialLine, BreakLastsHalfASecondAndLeavesTheLineUsable)
{
    const std::int64_t t = clock.nowNs();
    rsbreak();
    // The break, then the pause after it.
    EXPECT_EQ(msSince(t), 510);
    EXPECT_EQ(rsout(0x11), 0);
    // The byte after whatever the break left on the line.
    std::vector<unsigned char> got;
    for (std::vector<unsigned char> more; (got.empty() || got.back() != 0x11) && !(more = pty.take(2000, 1)).empty();)
        got.insert(got.end(), more.begin(), more.end());
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), 0x11);
}

TEST_F(SerialLine, SyncAnsweredAtOnceSendsOneByte)
{
    Controller c(pty, clock, [this](unsigned char b, std::size_t) {
        if (b == 0x0B)
            pty.put({0xAA});
    });
    EXPECT_EQ(sync(0x0B, 0xAA), 0);
    EXPECT_EQ(c.bytes(), std::vector<unsigned char>{0x0B});
}

TEST_F(SerialLine, SyncNeverAnsweredTimesOutOnTheFifteenthWithTheResends)
{
    // An answer that waited before the synchronisation is no answer to it.
    pty.put({0x0D});
    ASSERT_TRUE(waitForInput(rsFd));
    Controller c(pty, clock, [](unsigned char, std::size_t) {});
    const std::int64_t t = clock.nowNs();
    EXPECT_EQ(sync(0x0D, 0x0D), COM_TIMEOUT);
    const double took = msSince(t);
    EXPECT_GE(took, 15 * rsReceiveMs);
    // One at the start, one after each of the first 14 time-outs, and one
    // each time count passed 18: after 19 ticks.
    const std::vector<unsigned char> sent = c.bytes();
    c.stop();
    const int byTicks = int(sent.size()) - 15;
    EXPECT_GE(byTicks, 1);
    EXPECT_LE(byTicks, int(took / (19 * tickMs)) + 1);
    for (unsigned char b : sent)
        EXPECT_EQ(b, 0x0D);
}

TEST_F(SerialLine, TickCountLeftByAnEarlierSyncDoesNotResendAtOnce)
{
    // However far the ticks counted since the last synchronisation (two
    // seconds, some 36 ticks), this one's resend timer starts with its own
    // byte: answered at once, each sent its byte alone.
    Controller c(pty, clock, [this](unsigned char b, std::size_t) {
        if (b == 0x01)
            pty.put({0x01});
    });
    EXPECT_EQ(sync(0x01, 0x01), 0);
    clock.advance(2000 * ms);
    EXPECT_EQ(sync(0x01, 0x01), 0);
    EXPECT_EQ(c.bytes(), (std::vector<unsigned char>{0x01, 0x01}));
}

TEST_F(SerialLine, EachOfThreeHundredSyncsInARowSendsItsByteOnce)
{
    // At 1200 bit/s the 300 take some 2.5 seconds, more than twice the
    // resend period: a timer that ran on from one synchronisation into the
    // next would resend at the start of some, and the second answer would
    // then stand for the acknowledgement of the frame behind it.
    open(1, 1, 0);
    Controller c(pty, clock, [this](unsigned char b, std::size_t) {
        if (b == 0x01)
            pty.put({0x01});
    });
    const std::int64_t t = clock.nowNs();
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(sync(0x01, 0x01), 0) << "synchronisation " << i;
    EXPECT_GT(msSince(t), 2 * 19 * tickMs);
    EXPECT_EQ(c.bytes(), std::vector<unsigned char>(300, 0x01));
}

TEST_F(SerialLine, VanishingDeviceEndsTheSyncAtOnceAndIsReported)
{
    Controller c(pty, clock, [this](unsigned char, std::size_t) { pty.closeMaster(); });
    std::int64_t t = clock.nowNs();
    EXPECT_EQ(sync(0x0D, 0x0D), COM_TIMEOUT);
    EXPECT_LT(msSince(t), 5 * rsReceiveMs);
    c.stop();
    EXPECT_EQ(rsFd, -1);
    EXPECT_EQ(rsError().fault, LineFault::lost);
    EXPECT_EQ(std::string(rsError().device), pty.slave);
    EXPECT_TRUE(rsTakeFailure());
    EXPECT_FALSE(rsTakeFailure());
    // Afterwards nothing waits and nothing is sent.
    t = clock.nowNs();
    EXPECT_EQ(rsout(0x01), 1);
    EXPECT_EQ(rsin(), COM_TIMEOUT);
    EXPECT_EQ(rsstat(), 0);
    EXPECT_EQ(sync(0x01, 0x01), COM_TIMEOUT);
    EXPECT_LT(msSince(t), rsReceiveMs);
    EXPECT_TRUE(rsTakeFailure());
    char text[512];
    lineErrorText(rsError(), 1, text, sizeof text);
    EXPECT_NE(std::string(text).find("COM2: " + pty.slave), std::string::npos) << text;
    // Plain lines: the views mark them for the box to centre.
    EXPECT_EQ(std::string(text).find('\x03'), std::string::npos) << text;
}

TEST_F(SerialLine, SecondProgramIsRefusedTheLineWhileTheFirstHoldsIt)
{
    ASSERT_GE(rsFd, 0);
    pid_t pid = fork();
    if (pid == 0) {
        // The other program: its own opening of the same device.
        close(rsFd);
        rsFd = -1;
        setmodem();
        _exit(rsFd < 0 && rsError().fault == LineFault::busy ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A second opening in this process is refused too.
    int fd = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
        close(fd);
    }
    // The holder's line still works.
    EXPECT_EQ(rsout(0x21), 0);
    EXPECT_EQ(pty.take(500, 1), std::vector<unsigned char>{0x21});
    // Where the holder cannot be found, the plain reason.
    char text[512];
    LineError busy{};
    busy.fault = LineFault::busy;
    std::snprintf(busy.device, sizeof busy.device, "%s", pty.slave.c_str());
    lineErrorText(busy, 1, text, sizeof text);
    EXPECT_NE(std::string(text).find("Egy másik program használja."_cp), std::string::npos);
}

TEST_F(SerialLine, BusyLineNamesTheProgramThatHoldsIt)
{
    ASSERT_GE(rsFd, 0);
    char comm[32] = "";
    if (std::FILE *f = std::fopen("/proc/self/comm", "r")) {
        if (std::fgets(comm, sizeof comm, f))
            comm[std::strcspn(comm, "\n")] = '\0';
        std::fclose(f);
    }
    const std::string holder = std::string(comm) + " (PID " + std::to_string(getpid()) + ").";
    // Another process asks for the line the test holds.
    const ChildOutcome other = runInChild([](int report) {
        close(rsFd);
        rsFd = -1;
        setmodem();
        char text[512];
        lineErrorText(rsError(), 1, text, sizeof text);
        ssize_t w = write(report, text, std::strlen(text));
        (void)w;
        return rsError().fault == LineFault::busy ? 0 : 1;
    });
    const std::string &text = other.report;
    EXPECT_EQ(other.status, 0) << text;
    EXPECT_NE(text.find("Egy másik program használja:\n"_cp + holder), std::string::npos) << text;
}

TEST_F(SerialLine, LineLetGoIsTakenAgainByTheNextOperation)
{
    // Released, the line is free for any program, this one included (a
    // device left in exclusive mode would refuse everyone but root).
    Controller c(pty, clock, [this](unsigned char b, std::size_t) { pty.put({b}); });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        rsRelease();
        EXPECT_EQ(rsFd, -1);
        int fd = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
        close(fd);
        ASSERT_TRUE(rsAcquire()) << rsError().device;
        EXPECT_EQ(sync(0x0D, 0x0D), 0);
    }
    // Held, it is taken once: a second acquisition keeps the same device.
    const int fd = rsFd;
    EXPECT_TRUE(rsAcquire());
    EXPECT_EQ(rsFd, fd);
}

TEST_F(SerialLine, HeldLineThatHungUpIsOpenedAfreshForTheNextOperation)
{
    // The device reached through a link, as a simulator started again on
    // the same --link path or an adapter under its by-id name.
    TempFolder folder;
    const std::string link = folder / "com2";
    ASSERT_EQ(symlink(pty.slave.c_str(), link.c_str()), 0);
    setComDevices("", link);
    ASSERT_TRUE(rsAcquire());
    pty.closeMaster();
    // Its successor behind the same name.
    Pty next;
    ASSERT_EQ(unlink(link.c_str()), 0);
    ASSERT_EQ(symlink(next.slave.c_str(), link.c_str()), 0);
    Controller c(next, clock, [&next](unsigned char b, std::size_t) { next.put({b}); });
    rsTakeFailure();
    ASSERT_TRUE(rsAcquire());
    EXPECT_EQ(sync(0x0D, 0x0D), 0);
    EXPECT_FALSE(rsTakeFailure());
    c.stop();
    // Hung up with nothing behind the name: a line that cannot be used.
    next.closeMaster();
    ASSERT_EQ(unlink(link.c_str()), 0);
    EXPECT_FALSE(rsAcquire());
    EXPECT_EQ(rsError().fault, LineFault::missing);
    EXPECT_TRUE(rsUnusable());
    EXPECT_TRUE(rsTakeFailure());
}



struct Unusable {
    const char *what;
    std::string device;
    LineFault fault;
};

TEST_F(SerialLine, UnusableDeviceIsSilentUntilAnOperationNeedsIt)
{
    char tmpl[] = "/tmp/ora-com-XXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    const Unusable cases[] = {{"missing", "/nonexistent/ttyUSB9", LineFault::missing},
                              {"not a tty", "/dev/null", LineFault::notSerial},
                              {"plain file", tmpl, LineFault::notSerial}};
    for (const Unusable &u : cases) {
        SCOPED_TRACE(u.what);
        setComDevices("", u.device);
        rsTakeFailure();
        setmodem();
        EXPECT_EQ(rsFd, -1);
        EXPECT_EQ(rsError().fault, u.fault);
        EXPECT_EQ(std::string(rsError().device), u.device);
        EXPECT_FALSE(rsTakeFailure());
        EXPECT_TRUE(rsUnusable());
        // An operation that needs it is told, and nothing waits.
        const std::int64_t t = clock.nowNs();
        EXPECT_FALSE(rsAcquire());
        EXPECT_EQ(sync(0x0D, 0x0D), COM_TIMEOUT);
        EXPECT_LT(msSince(t), rsReceiveMs);
        EXPECT_TRUE(rsTakeFailure());
        EXPECT_TRUE(rsUnusable());
    }
    unlink(tmpl);
    // Plugged in later: a synchronisation alone does not take it (that
    // would hide a line lost in the middle of an operation); the next
    // operation does.
    setComDevices("", pty.slave);
    Controller c(pty, clock, [this](unsigned char b, std::size_t) { pty.put({b}); });
    EXPECT_EQ(sync(0x0D, 0x0D), COM_TIMEOUT);
    EXPECT_TRUE(rsTakeFailure());
    ASSERT_TRUE(rsAcquire());
    EXPECT_EQ(sync(0x0D, 0x0D), 0);
    EXPECT_EQ(rsError().fault, LineFault::none);
    EXPECT_FALSE(rsUnusable());
    EXPECT_FALSE(rsTakeFailure());
}

// The driver's opening of the line as user nobody (or, not root, as the
// test's own user): its fault and the operator's text for it.
std::pair<LineFault, std::string> openAsNobody()
{
    const ChildOutcome c = runInChild([](int report) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            return 100;
        setmodem();
        char text[512];
        lineErrorText(rsError(), 1, text, sizeof text);
        ssize_t w = write(report, text, std::strlen(text));
        (void)w;
        return int(rsError().fault);
    });
    if (c.status < 0 || c.status >= 100)
        return {LineFault::other, "could not become another user"};
    return {LineFault(c.status), c.report};
}

TEST_F(SerialLine, PermissionProblemSaysWhoMayUseTheDeviceAndHow)
{
    rsRelease();
    if (geteuid() != 0) {
        // Not root: the owner is refused by its own bits, whatever its group may.
        ASSERT_EQ(chmod(pty.slave.c_str(), 0060), 0);
        struct stat st;
        ASSERT_EQ(stat(pty.slave.c_str(), &st), 0);
        const group *own = getgrgid(st.st_gid);
        ASSERT_NE(own, nullptr);
        const auto [fault, text] = openAsNobody();
        EXPECT_EQ(fault, LineFault::denied) << text;
        if (st.st_gid != 0) {
            EXPECT_NE(text.find("A(z) \"" + std::string(own->gr_name) + "\" csoport tagjai használhatják."_cp),
                      std::string::npos) << text;
        }
        GTEST_SKIP() << "the devices of root's alone need root to be tried";
    }
    // A group of the system's that is not root's, for the usual serial device.
    const group *g = getgrnam("dialout");
    if (!g)
        g = getgrnam("tty");
    ASSERT_NE(g, nullptr);
    const std::string groupName = g->gr_name;
    const gid_t gid = g->gr_gid;
    struct Case {
        const char *what;
        gid_t group;
        mode_t mode;
        std::vector<std::string> says, never;
    } cases[] = {
        {"the group may use it", gid, 0660,
         {"Nincs jogosultság az eszköz használatára."_cp, "A(z) \"" + groupName + "\" csoport tagjai használhatják."_cp},
         {}},
        // Joining group root would make the user root in all but name.
        {"root's alone", 0, 0600,
         {"Az eszközt csak a root használhatja."_cp, "Hozzáférés udev-szabállyal: GROUP=\"dialout\"."_cp},
         {"\"root\""}},
        {"root's group", 0, 0660, {"Az eszközt csak a root használhatja."_cp, "udev"}, {"\"root\""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(chown(pty.slave.c_str(), 0, c.group), 0);
        ASSERT_EQ(chmod(pty.slave.c_str(), c.mode), 0);
        const auto [fault, text] = openAsNobody();
        EXPECT_EQ(fault, LineFault::denied) << text;
        for (const std::string &want : c.says)
            EXPECT_NE(text.find(want), std::string::npos) << text;
        for (const std::string &not_ : c.never)
            EXPECT_EQ(text.find(not_), std::string::npos) << text;
    }
}

// The driver opening the line afresh: the operator's text for why it cannot.
std::string openedText()
{
    rsRelease();
    setmodem();
    char text[1024];
    lineErrorText(rsError(), 1, text, sizeof text);
    return text;
}

TEST_F(SerialLine, ExclusiveModeIsBusyForEveryUserAndNamesItsHolder)
{
    // Reached through a link, as a by-id name or ORA_COMn's link: the holder
    // is found by the device, whatever name it opened.
    TempFolder folder;
    const std::string link = folder / "usb-adapter-port0";
    ASSERT_EQ(symlink(pty.slave.c_str(), link.c_str()), 0);
    setComDevices("", link);
    DeviceHolder holder(pty.slave, true);
    ASSERT_EQ(holder.error(), "");
    // Root may open it, and is refused all the same.
    std::string text = openedText();
    EXPECT_EQ(rsFd, -1);
    EXPECT_EQ(rsError().fault, LineFault::busy);
    EXPECT_NE(text.find("Egy másik program kizárólagos módban használja:\n"_cp + std::string("sleep (PID ") +
                        std::to_string(holder.pid()) + ")."),
              std::string::npos) << text;
    // Its program gone, a pseudo-terminal stays in exclusive mode.
    holder.end();
    text = openedText();
    EXPECT_EQ(rsFd, -1);
    EXPECT_EQ(rsError().fault, LineFault::busy);
    if (geteuid() == 0)
        EXPECT_NE(text.find("Kizárólagos módban van, de senki sem használja:\n"
                            "egy véget ért program hagyta így."_cp), std::string::npos) << text;
    else   // the other users' processes may hide a holder
        EXPECT_NE(text.find("Más felhasználó programja használja, vagy egy\n"
                            "véget ért program kizárólagos módban hagyta.\n"
                            "Rootként: fuser -v "_cp + link), std::string::npos) << text;
}

TEST_F(SerialLine, HolderThisUserCannotSeeIsAnotherUsersProgram)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a holder of another user needs root to be tried";
    rsRelease();
    ASSERT_EQ(chmod(pty.slave.c_str(), 0666), 0);
    DeviceHolder holder(pty.slave, true);
    ASSERT_EQ(holder.error(), "");
    const auto [fault, text] = openAsNobody();
    EXPECT_EQ(fault, LineFault::busy) << text;
    EXPECT_NE(text.find("Más felhasználó programja használja, vagy egy"_cp), std::string::npos) << text;
    EXPECT_NE(text.find("Rootként: fuser -v "_cp + pty.slave), std::string::npos) << text;
    EXPECT_EQ(text.find("sleep"), std::string::npos) << text;
    // A serial device, unlike a pseudo-terminal, leaves exclusive mode with
    // its last user: someone holds it.
    LineError serial{};
    serial.fault = LineFault::busy;
    serial.exclusive = true;
    serial.holderHidden = true;
    std::snprintf(serial.device, sizeof serial.device, "/dev/ttyUSB0");
    char box[1024];
    lineErrorText(serial, 1, box, sizeof box);
    EXPECT_NE(std::string(box).find("Egy másik felhasználó programja használja.\nRootként: fuser -v /dev/ttyUSB0\n"
                                    "(többnyire ModemManager, brltty vagy getty)"_cp),
              std::string::npos) << box;
}

TEST_F(SerialLine, AnotherProgramThatOnlyHasTheLineOpenIsFoundByItsDevice)
{
    ASSERT_GE(rsFd, 0);
    TempFolder folder;
    const std::string link = folder / "ttyCTRL";
    ASSERT_EQ(symlink(pty.slave.c_str(), link.c_str()), 0);
    // This process holds the line and its master end: that is no other program.
    EXPECT_EQ(findOpener(rsDevice).pid, 0);
    DeviceHolder other(link, false);
    ASSERT_EQ(other.error(), "");
    const LineOpener o = findOpener(rsDevice);
    EXPECT_EQ(o.pid, other.pid());
    EXPECT_STREQ(o.name, "sleep");
    char line[128];
    ASSERT_TRUE(lineOpenerText(o, line, sizeof line));
    EXPECT_EQ(std::string(line), "Más program is nyitva tartja: sleep (PID "_cp + std::to_string(other.pid()) + ").");
    // It does not keep the line from this program.
    openedText();
    EXPECT_GE(rsFd, 0) << int(rsError().fault);
    other.end();
    EXPECT_EQ(findOpener(rsDevice).pid, 0);
    EXPECT_FALSE(lineOpenerText(findOpener(rsDevice), line, sizeof line));
}

TEST(ComPorts, DevicesFromTheEnvironmentOrTheSerialPorts)
{
    Pty a;
    setComDevices(a.slave, "");
    unsetenv("ORA_COM3");
    setenv("ORA_COM4", "", 1);
    EXPECT_EQ(std::string(comDevice(0)), a.slave);
    EXPECT_EQ(std::string(comDevice(2)), "/dev/ttyS2");
    EXPECT_EQ(std::string(comDevice(3)), "/dev/ttyS3");   // empty: not set
    EXPECT_EQ(std::string(comDevice(9)), std::string(comDevice(1)));
    EXPECT_TRUE(comPresent(0));
    EXPECT_FALSE(comPresent(1));
    // Not serial lines: a plain file, a folder, /dev/null.
    char file[] = "/tmp/ora-com-XXXXXX";
    int fd = mkstemp(file);
    ASSERT_GE(fd, 0);
    close(fd);
    for (const char *dev : {static_cast<const char *>(file), "/tmp", "/dev/null"}) {
        setenv("ORA_COM2", dev, 1);
        EXPECT_FALSE(comPresent(1)) << dev;
    }
    unlink(file);
    // The highest port present counts, gaps or not.
    setComDevices("", a.slave, "", "");
    EXPECT_EQ(comPortsPresent(), 2);
    setComDevices("", "", "", "");
    EXPECT_EQ(comPortsPresent(), 0);
}

} // namespace
