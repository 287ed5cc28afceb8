// The real terminal driver in a real pseudo-terminal: a child process runs
// it, the parent plays the terminal and reads what arrives.
#include "drivers/display_driver.h"

#define Uses_TScreen
#include <tvision/tv.h>

#include "platform/keyboard.h"
#include "platform/ui/event_queue_console.h"

#include <gtest/gtest.h>

#include "pty_child.h"
#include "under_valgrind.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Reachable from a global, so a leak checker at the child's exit stays quiet.
TDisplayDriver *childDriver = nullptr;

using pty_child::Child;
using pty_child::finish;
using pty_child::pump;
using pty_child::say;
using pty_child::send;
using pty_child::waitReport;

// A child on a UTF-8 terminal of type term (null: TERM unset), whatever runs
// the tests.
Child spawn(const std::function<void(int)> &body, const char *term, bool captureStderr = false,
            int cols = 80, int rows = 25)
{
    return pty_child::spawn(body, {{"TERM", term}, {"LC_ALL", "C.UTF-8"}}, captureStderr, cols, rows);
}

std::vector<TScreenCell> blankScreen()
{
    return std::vector<TScreenCell>(80 * 25, TScreenCell{' ', 0x07});
}

const std::string mouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
const std::string mouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// Everything that undoes our modes, after position `from` of the output.
void expectRestoredAfter(const std::string &out, std::size_t from)
{
    std::size_t off = out.find(mouseOff, from);
    EXPECT_NE(off, std::string::npos) << "mouse reporting not switched off: " << ::testing::PrintToString(out.substr(from));
    EXPECT_NE(out.find("\x1b[?25h", off), std::string::npos) << "cursor not made normal";
    EXPECT_NE(out.find("\x1b[?1049l", off), std::string::npos) << "alternate screen not left";
}

std::string describe(const TEvent &ev)
{
    char buf[80];
    if (ev.what == evKeyDown)
        std::snprintf(buf, sizeof buf, "key %04X;", ev.keyDown.keyCode);
    else if (ev.what == evMouseDown || ev.what == evMouseUp)
        std::snprintf(buf, sizeof buf, "%s %d,%d b%d;", ev.what == evMouseDown ? "down" : "up",
                      ev.mouse.where.x, ev.mouse.where.y, ev.mouse.buttons);
    else if (ev.what == evCommand)
        std::snprintf(buf, sizeof buf, "command %d;", ev.message.command);
    else
        std::snprintf(buf, sizeof buf, "what %X;", ev.what);
    return buf;
}

TEST(TerminalDriver, DrawsCellsAsUtf8AndRestoresTheTerminalAtExit)
{
    Child c = spawn([](int rep) {
        childDriver = createTerminalDriver();
        std::vector<TScreenCell> cells = blankScreen();
        const unsigned char row[] = {0xC9, 0xCD, 0xBB, 0xB2, ' ', 0x8B, 0x10, 0xB3};
        for (std::size_t i = 0; i < sizeof row; ++i)
            cells[i] = TScreenCell{row[i], 0x1F};
        childDriver->flush(cells.data(), 80, 25, {2, 0}, csNormal);
        say(STDOUT_FILENO, "<<second>>");
        cells[5 * 80 + 10] = TScreenCell{'X', 0x1F};
        childDriver->flush(cells.data(), 80, 25, {2, 0}, csNormal);
        say(STDOUT_FILENO, "<<third>>");
        childDriver->flush(cells.data(), 80, 25, {2, 0}, csNormal);
        say(STDOUT_FILENO, "<<end>>");
        say(rep, "colors=" + std::to_string(childDriver->colors()) + "\n");
    }, "xterm-256color");
    int status = finish(c);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(c.reports, "colors=256\n");

    const std::string &out = c.out;
    std::size_t on = out.find(mouseOn);
    std::size_t glyphs = out.find("╔═╗▓ ő►│");
    ASSERT_NE(on, std::string::npos);
    ASSERT_NE(glyphs, std::string::npos) << out;
    EXPECT_LT(on, glyphs);
    // 0x1F: white (ANSI 15) on blue (ANSI 4, the PC's 1 with red and blue swapped).
    EXPECT_NE(out.rfind("\x1b[97m\x1b[44m", glyphs), std::string::npos);

    // The second flush sends the one changed cell, the third nothing.
    std::size_t second = out.find("<<second>>"), third = out.find("<<third>>"), end = out.find("<<end>>");
    ASSERT_NE(end, std::string::npos);
    std::string delta = out.substr(second + 10, third - second - 10);
    EXPECT_EQ(delta, "\x1b[6;11H\x1b[97m\x1b[44mX\x1b[1;3H");
    EXPECT_EQ(third + 9, end) << out.substr(third);
    expectRestoredAfter(out, end);
}

TEST(TerminalDriver, SmallerTerminalShowsTheTopLeftPart)
{
    Child c = spawn([](int) {
        childDriver = createTerminalDriver();
        std::vector<TScreenCell> cells = blankScreen();
        cells[2 * 80 + 50] = TScreenCell{0xDB, 0x07};   // right of the terminal
        cells[15 * 80 + 5] = TScreenCell{0xB2, 0x07};   // below it
        cells[9 * 80 + 39] = TScreenCell{'C', 0x07};   // its last cell
        childDriver->flush(cells.data(), 80, 25, {60, 20}, csNormal);   // cursor outside: hidden
    }, "xterm-256color", false, 40, 10);
    finish(c);
    EXPECT_EQ(c.out.find("█"), std::string::npos);
    EXPECT_EQ(c.out.find("▓"), std::string::npos);
    EXPECT_NE(c.out.find("\x1b[10;1H" + std::string(39, ' ') + "C"), std::string::npos)
        << ::testing::PrintToString(c.out);
    EXPECT_NE(c.out.find("\x1b[?25l"), std::string::npos);
}

TEST(TerminalDriver, SuspendHandsBackResumeRedrawsDestructorRestores)
{
    Child c = spawn([](int) {
        childDriver = createTerminalDriver();
        std::vector<TScreenCell> cells = blankScreen();
        cells[0] = TScreenCell{0xDB, 0x4E};
        childDriver->flush(cells.data(), 80, 25, {0, 0}, csHidden);
        childDriver->suspend();
        say(STDOUT_FILENO, "<<suspended>>");
        childDriver->flush(cells.data(), 80, 25, {0, 0}, csHidden);   // nothing while away
        childDriver->resume();
        say(STDOUT_FILENO, "<<resumed>>");
        childDriver->flush(cells.data(), 80, 25, {0, 0}, csHidden);   // all of it again
        delete childDriver;
        childDriver = nullptr;
        say(STDOUT_FILENO, "<<deleted>>");
    }, "xterm-256color");
    int status = finish(c);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string &out = c.out;
    std::size_t susp = out.find("<<suspended>>"), res = out.find("<<resumed>>"), del = out.find("<<deleted>>");
    ASSERT_TRUE(susp != std::string::npos && res != std::string::npos && del != std::string::npos);
    expectRestoredAfter(out.substr(0, susp), out.find("█"));
    // While away nothing is drawn; resuming takes the modes again.
    EXPECT_EQ(out.substr(susp + 13, res - susp - 13), "\x1b[?1049h\x1b[22;0;0t" + mouseOn);
    std::string after = out.substr(res, del - res);
    EXPECT_NE(after.find("█"), std::string::npos);
    expectRestoredAfter(after, after.find("█"));
    EXPECT_EQ(out.size(), del + 11) << "restored twice";
}

TEST(TerminalDriver, StopSignalHandsTheTerminalBackAndContinueTakesItAgain)
{
    Child c = spawn([](int rep) {
        childDriver = createTerminalDriver();
        say(rep, "ready;");
        TEvent ev;
        if (childDriver->readEvent(ev, 3000))
            say(rep, describe(ev));
    }, "xterm-256color");
    ASSERT_TRUE(waitReport(c, "ready;"));
    std::size_t first = c.out.find(mouseOn);
    kill(c.pid, SIGTSTP);
    // Handed back before it stops. (A SIGCONT sent too early would cancel the stop signal.)
    ASSERT_TRUE(pump(c, 3000, [&] { return c.out.find(mouseOff, first) != std::string::npos; }));
    std::size_t off = c.out.find(mouseOff, first);
    kill(c.pid, SIGCONT);
    ASSERT_TRUE(waitReport(c, "command 57;"));
    finish(c);
    EXPECT_NE(c.out.find(mouseOn, off), std::string::npos) << "modes not taken again";
}

struct ColourCase {
    const char *term;
    uchar attr;
    const char *expect;   // what the attribute becomes
    int colors;
};

// By name: a byte dump would read the padding, which nothing initialises.
void PrintTo(const ColourCase &c, std::ostream *os) { *os << c.term; }

class TerminalColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(TerminalColours, AttributeReachesTheTerminalAsItCan)
{
    const ColourCase &cc = GetParam();
    Child c = spawn([&](int rep) {
        childDriver = createTerminalDriver();
        std::vector<TScreenCell> cells = blankScreen();
        cells[0] = TScreenCell{'Q', cc.attr};
        childDriver->flush(cells.data(), 80, 25, {0, 0}, csHidden);
        say(rep, std::to_string(childDriver->colors()));
    }, cc.term);
    int status = finish(c);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.out;
    EXPECT_EQ(c.reports, std::to_string(cc.colors));
    EXPECT_NE(c.out.find(std::string(cc.expect) + "Q"), std::string::npos) << c.out;
}

INSTANTIATE_TEST_SUITE_P(
    Terms, TerminalColours,
    ::testing::Values(
        ColourCase{"xterm-256color", 0x1F, "\x1b[97m\x1b[44m", 256},
        ColourCase{"xterm-256color", 0x8E, "\x1b[93m\x1b[100m", 256},  // bit 7: bright background
        ColourCase{"xterm-256color", 0x70, "\x1b[30m\x1b[47m", 256},
        ColourCase{"xterm", 0x1F, "\x1b[97;44m", 16},                    // says 8, shows 16
        ColourCase{"linux", 0x1F, "\x1b[m\x0f\x1b[1m\x1b[37m\x1b[44m", 8},  // bright = bold
        ColourCase{"linux", 0xC0, "\x1b[m\x0f\x1b[5m\x1b[30m\x1b[41m", 8},  // bright background = blink
        ColourCase{"vt100", 0x70, "\x1b[m\x0f\x1b[7m", 0},                 // monochrome: reverse
        ColourCase{"vt100", 0x0F, "\x1b[m\x0f\x1b[1m", 0},                 // bold
        ColourCase{"vt100", 0x01, "\x1b[m\x0f\x1b[4m", 0}));               // underline

// A child that reports the first n events it reads.
Child spawnReader(int n)
{
    return spawn([n](int rep) {
        childDriver = createTerminalDriver();
        say(rep, "ready;");
        TEvent ev;
        for (int got = 0; got < n && childDriver->readEvent(ev, 3000); ++got)
            say(rep, describe(ev));
    }, "xterm-256color");
}

TEST(TerminalDriver, ReadsKeysAndMouseFromTheTty)
{
    Child c = spawnReader(6);
    ASSERT_TRUE(waitReport(c, "ready;"));
    send(c, "\x1b[A" "a" "\x03" "\x1b[<2;5;3M\x1b[<2;5;3m");
    ASSERT_TRUE(waitReport(c, "up 4,2 b2;"));
    send(c, "\x1b");   // a lone Esc: decided after the pause
    int status = finish(c);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Ctrl-C is a key, not an interrupt, and nothing is echoed.
    EXPECT_EQ(c.reports, "ready;key 4800;key 0061;key 0003;down 4,2 b2;up 4,2 b2;key 011B;");
    EXPECT_EQ(c.out.find("^["), std::string::npos);
    EXPECT_EQ(c.out.find('a'), std::string::npos);
}

TEST(TerminalDriver, PauseEndsAnOverlongSequence)
{
    Child c = spawnReader(4);
    ASSERT_TRUE(waitReport(c, "ready;"));
    send(c, "\x1b[" + std::string(63, '5'));
    usleep(200000);
    send(c, "12qz");
    finish(c);
    EXPECT_EQ(c.reports, "ready;key 0031;key 0032;key 0071;key 007A;");
}

TEST(TerminalDriver, WaitsForAKeyOrAnotherDeviceInOnePoll)
{
    int dev[2];
    ASSERT_EQ(pipe(dev), 0);
    Child c = spawn([&](int rep) {
        childDriver = createTerminalDriver();
        TEvent ev;
        bool ready = false;
        // Nothing from either: the wait runs out.
        say(rep, childDriver->readEventOrFd(ev, 100, dev[0], ready) || ready ? "early;" : "timeout;");
        say(rep, "ready;");
        // The device first; it is left unread.
        bool got = childDriver->readEventOrFd(ev, 3000, dev[0], ready);
        say(rep, !got && ready ? "device;" : "other;");
        char b;
        ssize_t r = read(dev[0], &b, 1);
        (void)r;
        say(rep, "again;");
        // Then a key, while the device stays quiet.
        got = childDriver->readEventOrFd(ev, 3000, dev[0], ready);
        say(rep, got && !ready ? describe(ev) : "other;");
    }, "xterm-256color");
    close(dev[0]);
    ASSERT_TRUE(waitReport(c, "ready;"));
    ASSERT_EQ(write(dev[1], "x", 1), 1);
    ASSERT_TRUE(waitReport(c, "again;"));
    send(c, "a");
    int status = finish(c);
    close(dev[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(c.reports, "timeout;ready;device;again;key 0061;");
}

TEST(TerminalDriver, WindowSizeChangeIsReportedAsScreenChanged)
{
    Child c = spawn([](int rep) {
        childDriver = createTerminalDriver();
        TPoint s = childDriver->size();
        say(rep, "ready " + std::to_string(s.x) + "x" + std::to_string(s.y) + ";");
        TEvent ev;
        if (childDriver->readEvent(ev, 3000)) {
            s = childDriver->size();
            say(rep, describe(ev) + std::to_string(s.x) + "x" + std::to_string(s.y) + ";");
        }
    }, "xterm-256color", false, 80, 25);
    ASSERT_TRUE(waitReport(c, "ready 80x25;"));
    winsize ws{};
    ws.ws_col = 100;
    ws.ws_row = 30;
    ASSERT_EQ(ioctl(c.master, TIOCSWINSZ, &ws), 0);
    finish(c);
    EXPECT_EQ(c.reports, "ready 80x25;command 57;100x30;");
}

enum class Ending {
    exits,      // the ending hook, then 128 + the signal
    afterHook,  // the ending hook, then killed by the signal itself
    atOnce,     // killed by the signal, no hook (a fault: nothing more may run)
};

struct SignalCase {
    int sig;
    const char *name;
    Ending ending;
};

void PrintTo(const SignalCase &c, std::ostream *os) { *os << c.name; }

// Every catchable signal whose default action ends the process.
const SignalCase signalCases[] = {
    {SIGINT, "INT", Ending::exits},          {SIGTERM, "TERM", Ending::exits},
    {SIGHUP, "HUP", Ending::exits},          {SIGQUIT, "QUIT", Ending::exits},
    {SIGUSR1, "USR1", Ending::afterHook},    {SIGUSR2, "USR2", Ending::afterHook},
    {SIGALRM, "ALRM", Ending::afterHook},    {SIGXCPU, "XCPU", Ending::afterHook},
    {SIGVTALRM, "VTALRM", Ending::afterHook}, {SIGPROF, "PROF", Ending::afterHook},
    {SIGIO, "IO", Ending::afterHook},        {SIGPWR, "PWR", Ending::afterHook},
    {SIGSTKFLT, "STKFLT", Ending::afterHook}, {SIGRTMIN, "RTMIN", Ending::afterHook},
    {SIGRTMIN + 5, "RTMINplus5", Ending::afterHook}, {SIGRTMAX, "RTMAX", Ending::afterHook},
    {SIGTRAP, "TRAP", Ending::atOnce},       {SIGSYS, "SYS", Ending::atOnce},
    // Which the program ignores, so that a write fails instead.
    {SIGPIPE, "PIPE", Ending::atOnce},       {SIGXFSZ, "XFSZ", Ending::atOnce},
};

int endingHookReport = -1;

void sayingHook()
{
    say(endingHookReport, "hook;");
}

bool sameModes(const termios &a, const termios &b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// A driver that has drawn (cursor hidden) and waits for a key, started only
// once the parent has read the terminal's modes: it says "go" with a newline.
Child spawnWaitingDriver(const std::function<void(int)> &before = {})
{
    return spawn([before](int rep) {
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);   // some of the signals dump a core
        char go[8];
        ssize_t r = read(STDIN_FILENO, go, sizeof go);
        (void)r;
        if (before)
            before(rep);
        childDriver = createTerminalDriver();
        std::vector<TScreenCell> cells = blankScreen();
        childDriver->flush(cells.data(), 80, 25, {1, 1}, csHidden);
        say(rep, "ready;");
        TEvent ev;
        if (childDriver->readEvent(ev, 5000))
            say(rep, describe(ev));
    }, "xterm-256color");
}

class TerminalSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminalSignals, LeaveTheTerminalAsItWasThenEndAsTheSignalSays)
{
    const SignalCase &sc = GetParam();
    // Valgrind keeps these for itself or dies of them before the program sees them.
    if (underValgrind() && (sc.sig == SIGTRAP || sc.sig == SIGSYS || sc.sig == SIGSTKFLT || sc.sig == SIGRTMAX))
        GTEST_SKIP() << "valgrind takes this signal itself";
    Child c = spawnWaitingDriver([](int rep) {
        endingHookReport = rep;
        setEndingHook(sayingHook);
    });
    termios before;
    ASSERT_EQ(tcgetattr(c.master, &before), 0);
    send(c, "go\n");
    ASSERT_TRUE(waitReport(c, "ready;"));
    termios during;
    ASSERT_EQ(tcgetattr(c.master, &during), 0);
    ASSERT_FALSE(sameModes(before, during)) << "the driver did not take the terminal";
    std::size_t drawn = c.out.size();
    // The terminal outlives the child while a copy of its master stays open.
    int master = dup(c.master);
    kill(c.pid, sc.sig);
    int status = finish(c);
    termios after;
    ASSERT_EQ(tcgetattr(master, &after), 0);
    close(master);
    EXPECT_TRUE(sameModes(before, after)) << "line modes not restored";
    expectRestoredAfter(c.out, drawn);
    EXPECT_EQ(c.reports, sc.ending == Ending::atOnce ? "ready;" : "ready;hook;");
    if (sc.ending == Ending::exits) {
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + sc.sig);
    } else {
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), sc.sig);
    }
}

INSTANTIATE_TEST_SUITE_P(Ending, TerminalSignals, ::testing::ValuesIn(signalCases),
                         [](const ::testing::TestParamInfo<SignalCase> &i) { return std::string(i.param.name); });

int hookReport = -1;

// The ending hook: says whether the terminal is back in its line modes, and
// that a burst of hang-up and quit signals meanwhile did not cut it short.
void reportingHook()
{
    raise(SIGHUP);
    raise(SIGTERM);
    termios t;
    const bool back = tcgetattr(STDIN_FILENO, &t) == 0 && (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
    say(hookReport, back ? "hook after restore;" : "hook in raw mode;");
}

// A quit signal while the program is busy is acted on at its next wait, not
// in the handler: the ending hook runs there, once, after the terminal is
// given back. Insisting with another a while later ends it without waiting.
TEST(TerminalDriver, AQuitSignalEndsAtTheNextWaitAndRunsTheHookAfterTheRestore)
{
    for (bool insist : {false, true}) {
        Child c = spawn([insist](int rep) {
            hookReport = rep;
            setEndingHook(reportingHook);
            childDriver = createTerminalDriver();
            std::vector<TScreenCell> cells = blankScreen();
            childDriver->flush(cells.data(), 80, 25, {1, 1}, csHidden);
            kill(getpid(), SIGTERM);
            say(rep, "noted;");
            if (insist) {
                timespec pause{1, 200000000};
                while (nanosleep(&pause, &pause) != 0) {
                }
                kill(getpid(), SIGINT);
                say(rep, "not ended;");
            }
            TEvent ev;
            childDriver->readEvent(ev, 5000);
            say(rep, "not ended by the wait;");
        }, "xterm-256color");
        const int status = finish(c);
        SCOPED_TRACE(insist ? "insisting" : "one signal");
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + (insist ? SIGINT : SIGTERM));
        EXPECT_EQ(c.reports, insist ? "noted;" : "noted;hook after restore;");
        expectRestoredAfter(c.out, 0);
    }
    setEndingHook(nullptr);
}

int ownHandlerReport = -1;

void ownHandler(int)
{
    say(ownHandlerReport, "own handler;");
}

TEST(TerminalDriver, SignalsTheProgramDecidedAboutStayItsOwn)
{
    // nohup ignores the hangup, a shell may ignore others; the program handles one itself.
    Child c = spawnWaitingDriver([](int rep) {
        signal(SIGHUP, SIG_IGN);
        signal(SIGUSR1, SIG_IGN);
        ownHandlerReport = rep;
        struct sigaction sa {};
        sa.sa_handler = ownHandler;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGUSR2, &sa, nullptr);
    });
    send(c, "go\n");
    ASSERT_TRUE(waitReport(c, "ready;"));
    kill(c.pid, SIGHUP);
    kill(c.pid, SIGUSR1);
    kill(c.pid, SIGUSR2);
    ASSERT_TRUE(waitReport(c, "own handler;"));
    send(c, "a");   // still running, still reading keys
    int status = finish(c);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(c.reports, "ready;own handler;key 0061;");
}

TEST(TerminalDriver, CrashRestoresTheTerminalThenTheSignalTakesItsCourse)
{
    for (int sig : {SIGABRT, SIGSEGV}) {
        Child c = spawn([sig](int rep) {
            // Never run: a process that faulted is trusted with nothing more.
            endingHookReport = rep;
            setEndingHook(sayingHook);
            childDriver = createTerminalDriver();
            say(rep, "ready;");
            if (sig == SIGABRT)
                std::abort();
            raise(sig);
        }, "xterm-256color");
        ASSERT_TRUE(waitReport(c, "ready;"));
        int status = finish(c);
        std::size_t before = c.out.find(mouseOn);
        ASSERT_NE(before, std::string::npos);
        SCOPED_TRACE("signal " + std::to_string(sig) + ", status " + std::to_string(status));
        EXPECT_EQ(c.reports, "ready;");
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer's own handler, which we hand over to, reports and exits.
        if (sig == SIGSEGV) {
            EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            expectRestoredAfter(c.out, before);
            continue;
        }
#endif
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << sig;
        EXPECT_EQ(WTERMSIG(status), sig);
        expectRestoredAfter(c.out, before);
    }
}

// CPU time a process used, in seconds, from /proc.
double cpuSeconds(pid_t pid)
{
    std::FILE *f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f)
        return -1;
    char buf[1024] = {};
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    // After the command's closing parenthesis: state is field 3, utime 14, stime 15.
    const char *p = std::strrchr(buf, ')');
    if (!p || n == 0)
        return -1;
    unsigned long utime = 0, stime = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
        return -1;
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

TEST(TerminalDriver, KeyReadBlocksWhenTheTerminalCannotBePolled)
{
    Child c = spawn([](int rep) {
        // poll() on the terminal and the wake-up pipe now fails (EINVAL).
        rlimit lim;
        getrlimit(RLIMIT_NOFILE, &lim);
        lim.rlim_cur = 1;
        useEventQueueConsole();
        TScreen::driver();
        if (setrlimit(RLIMIT_NOFILE, &lim) != 0)
            say(rep, "no limit;");
        say(rep, "ready;");
        dos::getch();
        say(rep, "returned;");
    }, "xterm-256color");
    ASSERT_TRUE(waitReport(c, "ready;"));
    const double before = cpuSeconds(c.pid);
    pump(c, 1000, [] { return false; });
    const double used = cpuSeconds(c.pid) - before;
    kill(c.pid, SIGKILL);
    finish(c);
    EXPECT_EQ(c.reports, "ready;");
    ASSERT_GE(before, 0);
    EXPECT_LT(used, 0.3) << "spins instead of waiting";
}

// Deep enough to overflow any stack: the bound only keeps the compiler from
// calling the recursion infinite.
volatile long recursionLimit = 1L << 40;

long runaway(long depth)
{
    volatile char frame[512];
    frame[0] = char(depth);
    if (depth >= recursionLimit)
        return frame[0];
    return runaway(depth + 1) + frame[0];
}

TEST(TerminalDriver, StackOverflowStillRestoresTheTerminal)
{
    Child c = spawn([](int rep) {
        childDriver = createTerminalDriver();
        say(rep, "ready;");
        say(rep, std::to_string(runaway(0)));
    }, "xterm-256color");
    ASSERT_TRUE(waitReport(c, "ready;"));
    int status = finish(c, 20000);
    std::size_t before = c.out.find(mouseOn);
    ASSERT_NE(before, std::string::npos);
    EXPECT_EQ(c.reports, "ready;");
    // Killed by the signal, or (under a sanitizer, which takes it over) an error exit.
    EXPECT_TRUE(WIFSIGNALED(status) ? WTERMSIG(status) == SIGSEGV : WEXITSTATUS(status) != 0) << status;
    expectRestoredAfter(c.out, before);
}

struct BadTerm {
    const char *term;
    const char *mentions;
};

class TerminalRefused : public ::testing::TestWithParam<BadTerm> {};

TEST_P(TerminalRefused, MessageOnStderrExitOneTerminalUntouched)
{
    const BadTerm &bt = GetParam();
    Child c = spawn([](int rep) {
        childDriver = createTerminalDriver();
        say(rep, "driver made;");
    }, bt.term, true);
    int status = finish(c);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(c.reports, "");
    EXPECT_NE(c.errors.find(bt.mentions), std::string::npos) << c.errors;
    EXPECT_EQ(c.out, "");
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalRefused,
                         ::testing::Values(BadTerm{nullptr, "TERM"}, BadTerm{"", "TERM"},
                                           BadTerm{"no-such-terminal", "no-such-terminal"},
                                           BadTerm{"dumb", "nem tudja mozgatni a kurzort"}));

} // namespace
