// The terminal driver: terminfo (ncurses) for the output strings, the tty's
// bytes read with poll() and decoded by TKeyDecoder, xterm mouse reports,
// SIGWINCH through a self-pipe. Cells are sent in the character set the
// locale names (terminal_charset.h), UTF-8 or a single-byte one.

#include "drivers/display_driver.h"

#include "key_decoder.h"
#include "terminal_caps.h"
#include "terminal_charset.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// How long to sleep before trying again when poll() fails.
const int pollRetryMs = 100;

const char mouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
const char mouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// What the signal handlers need, prepared beforehand: they only write these
// bytes and set the saved modes, both async-signal-safe.
struct Shared {
    volatile sig_atomic_t active = 0;   // the terminal is in the program's modes
    volatile sig_atomic_t winch = 0;
    volatile sig_atomic_t cont = 0;
    volatile sig_atomic_t quitSignal = 0;   // a quit signal taken, not yet acted on
    long long quitAtNs = 0;                  // when, on the monotonic clock (the handler's own)
    int in = -1, out = -1;
    int pipeR = -1, pipeW = -1;
    termios orig{}, raw{};
    char enter[256] = {};
    std::size_t enterLen = 0;
    char leave[512] = {};
    std::size_t leaveLen = 0;
};

Shared g;
bool driverExists = false;

// Every signal that would end the program finds the terminal restored first.
// These end it with 128 + the signal number, by way of the program's next
// wait for input (see onQuit),
const int quitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// these, raised by a fault, go on to what they did before us (a sanitizer's
// handler, or the default: a core),
const int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// and these (with the real-time ones) end it by their default action, so
// that the exit status names them.
const int endSignals[] = {
    SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
struct sigaction oldActions[NSIG];
bool installed[NSIG];

// Crash handlers run on a stack of their own: after a stack overflow the
// program's stack has no room left for them.
const std::size_t altStackSize = 64 * 1024;
alignas(16) char altStack[altStackSize];
stack_t oldAltStack;
bool ownAltStack = false;

void takeAltStack()
{
    stack_t cur;
    if (sigaltstack(nullptr, &cur) != 0)
        return;
    // One that is already there (a sanitizer's) serves as well.
    if (!(cur.ss_flags & SS_DISABLE) && cur.ss_size >= 16 * 1024)
        return;
    stack_t ss;
    ss.ss_sp = altStack;
    ss.ss_size = altStackSize;
    ss.ss_flags = 0;
    if (sigaltstack(&ss, &oldAltStack) == 0)
        ownAltStack = true;
}

void giveBackAltStack()
{
    if (ownAltStack && sigaltstack(&oldAltStack, nullptr) == 0)
        ownAltStack = false;
}

void writeAll(int fd, const char *p, std::size_t n)
{
    while (n > 0) {
        ssize_t r = write(fd, p, n);
        if (r > 0) {
            p += r;
            n -= std::size_t(r);
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else if (r < 0 && errno == EAGAIN) {
            pollfd pf{fd, POLLOUT, 0};
            if (poll(&pf, 1, 1000) <= 0)
                return;
        } else {
            return;   // the terminal is gone: nothing to be done
        }
    }
}

void leaveTerminal()
{
    if (!g.active)
        return;
    g.active = 0;
    writeAll(g.out, g.leave, g.leaveLen);
    tcsetattr(g.in, TCSADRAIN, &g.orig);
}

void enterTerminal()
{
    tcsetattr(g.in, TCSADRAIN, &g.raw);
    writeAll(g.out, g.enter, g.enterLen);
    g.active = 1;
}

void wake(char c)
{
    if (g.pipeW >= 0) {
        ssize_t r = write(g.pipeW, &c, 1);
        (void)r;   // a full pipe already wakes the reader
    }
}

void onWinch(int)
{
    int e = errno;
    g.winch = 1;
    wake('w');
    errno = e;
}

void onCont(int)
{
    int e = errno;
    // Whoever stopped us may have changed the modes; take them again.
    if (g.active) {
        tcsetattr(g.in, TCSADRAIN, &g.raw);
        writeAll(g.out, g.enter, g.enterLen);
    }
    g.cont = 1;
    wake('c');
    errno = e;
}

void onTstp(int);

// A handler that ends the program runs with every other signal held, so that
// a second one cannot cut the restore short.
void install(int sig, void (*handler)(int), int flags = SA_RESTART, bool holdOthers = false)
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    if (holdOthers)
        sigfillset(&sa.sa_mask);
    else
        sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    struct sigaction old;
    sigaction(sig, &sa, &old);
    if (!installed[sig]) {
        oldActions[sig] = old;
        installed[sig] = true;
    }
}

// The signal again, now with its default action and let through, from its
// own handler: what it would have done without us.
void raiseWithDefaultAction(int sig)
{
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

void onTstp(int)
{
    int e = errno;
    bool wasActive = g.active;
    leaveTerminal();
    raiseWithDefaultAction(SIGTSTP);   // stops here until SIGCONT
    install(SIGTSTP, onTstp);
    if (wasActive)
        enterTerminal();
    g.cont = 1;
    wake('c');
    errno = e;
}

// A quit is only noted here and the program's wait woken: the ending runs
// outside the handler (endOnQuit), where the ending hook may save files.
// Every wait of the program is short and goes through readEventOrFd, so it
// comes soon. Should it not, someone who insists (another quit signal a
// while after the first) ends the program at once; the bursts a hang-up or
// a logout brings (SIGHUP twice, SIGTERM and SIGHUP together) do not.
const long long insistAfterNs = 1000000000LL;

void onQuit(int sig)
{
    int e = errno;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const long long now = ts.tv_sec * 1000000000LL + ts.tv_nsec;
    if (!g.quitSignal) {
        g.quitSignal = sig;
        g.quitAtNs = now;
        wake('q');
        errno = e;
        return;
    }
    if (sig == SIGHUP || now - g.quitAtNs < insistAfterNs) {
        errno = e;
        return;
    }
    leaveTerminal();
    _exit(128 + sig);
}

// The end for a quit signal or a lost terminal, in the program's own flow.
[[noreturn]] void endOnQuit(int sig)
{
    leaveTerminal();
    runEndingHook();
    std::fflush(nullptr);
    _exit(128 + sig);
}

void onCrash(int sig)
{
    leaveTerminal();
    // Let the signal do what it did before us (the default: die, maybe with a core).
    struct sigaction prev = oldActions[sig];
    if (!installed[sig] || prev.sa_handler == SIG_IGN) {
        std::memset(&prev, 0, sizeof prev);
        prev.sa_handler = SIG_DFL;
        sigemptyset(&prev.sa_mask);
    }
    sigaction(sig, &prev, nullptr);
    raise(sig);
}

void onEnd(int sig)
{
    leaveTerminal();
    raiseWithDefaultAction(sig);
    _exit(128 + sig);   // not reached: the default action of each of them ends the process
}

bool hasDefaultAction(int sig)
{
    struct sigaction cur;
    return sigaction(sig, nullptr, &cur) == 0 && cur.sa_handler == SIG_DFL;
}

void installHandlers()
{
    for (int sig : quitSignals) {
        struct sigaction cur;
        sigaction(sig, nullptr, &cur);
        if (cur.sa_handler != SIG_IGN)   // nohup and the like: leave it ignored
            install(sig, onQuit, SA_RESTART, true);
    }
    takeAltStack();
    for (int sig : crashSignals)
        install(sig, onCrash, SA_ONSTACK, true);
    // Only where nobody decided otherwise: one the parent ignored stays
    // ignored, one the program handles stays its own.
    for (int sig : endSignals)
        if (hasDefaultAction(sig))
            install(sig, onEnd, SA_ONSTACK, true);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        if (hasDefaultAction(sig))
            install(sig, onEnd, SA_ONSTACK, true);
    install(SIGWINCH, onWinch);
    install(SIGCONT, onCont);
    struct sigaction cur;
    sigaction(SIGTSTP, nullptr, &cur);
    if (cur.sa_handler != SIG_IGN)
        install(SIGTSTP, onTstp);
}

void removeHandlers()
{
    for (int sig = 1; sig < NSIG; ++sig)
        if (installed[sig]) {
            sigaction(sig, &oldActions[sig], nullptr);
            installed[sig] = false;
        }
    giveBackAltStack();
}

void atExitRestore()
{
    leaveTerminal();
    // A quit signal that came too late for a wait still names the ending.
    if (const int sig = g.quitSignal) {
        std::fflush(nullptr);
        _exit(128 + sig);
    }
}

long long nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const std::string &msg)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, msg.c_str());
    std::exit(1);
}

// PC colour (bit 0 blue, bit 2 red) to ANSI (bit 0 red, bit 2 blue).
int ansiColor(int pc)
{
    return (pc & 0x0A) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}

void appendSgr(std::string &out, int fg, int bg)
{
    out += "\x1b[";
    out += std::to_string(fg < 8 ? 30 + fg : 90 + fg - 8);
    out += ';';
    out += std::to_string(bg < 8 ? 40 + bg : 100 + bg - 8);
    out += 'm';
}

class TTerminalDriver : public TDisplayDriver {
public:
    TTerminalDriver();
    ~TTerminalDriver() override;

    TPoint size() const override { return size_; }
    int colors() const override { return colors_; }
    bool readEvent(TEvent &ev, int timeoutMs) override;
    bool readEventOrFd(TEvent &ev, int timeoutMs, int fd, bool &fdReady) override;
    void flush(const TScreenCell *cells, int width, int height, TPoint cursor, TCursorShape shape) override;
    void suspend() override;
    void resume() override;

private:
    enum ColorMode { cmMono, cmEight, cmTerminfo, cmAnsi };
    // Whether the terminal draws from its line-drawing set; unknown after
    // an sgr0 that may or may not have left it.
    enum AcsState { acsOff, acsOn, acsUnknown };

    void chooseColors(const char *term);
    void buildTables(const char *term);
    void buildSequences();
    void querySize();
    void forgetScreen();
    void afterSgr0();
    bool takeSignals(TEvent &ev);
    void readInput();
    [[noreturn]] void hangUp();

    TTerminalCaps caps_;
    ColorMode mode_ = cmMono;
    int colors_ = 0;
    TPoint size_{80, 25};
    std::string attrSeq_[256];
    bool attrSeqHasSgr0_ = false;
    TTerminalGlyph glyph_[256];
    bool usesAcs_ = false;
    bool sgr0EndsAcs_ = false;
    AcsState acsState_ = acsOff;

    std::vector<TScreenCell> shadow_;   // what the terminal shows
    int shadowW_ = 0, shadowH_ = 0;
    bool redrawAll_ = true;
    int lastAttr_ = -1;
    int curX_ = -1, curY_ = -1;         // where the terminal's cursor is, -1: unknown
    bool shapeKnown_ = false;
    TCursorShape shownShape_ = csHidden;
    std::string out_;

    TKeyDecoder decoder_;
    long long lastByteMs_ = 0;
};

TTerminalDriver::TTerminalDriver()
{
    if (driverExists)
        fail("a second terminal driver was requested");
    int in = STDIN_FILENO, out = STDOUT_FILENO;
    if (!isatty(in) || !isatty(out))
        fail("a szabványos bemenet és kimenet nem terminál: a teljes képernyős programhoz terminál kell");
    const char *term = std::getenv("TERM");
    if (!term || !*term)
        fail("a TERM környezeti változó nincs beállítva, így a terminál típusa ismeretlen");
    std::string error;
    if (!caps_.load(term, out, error))
        fail(error);
    termios orig;
    if (tcgetattr(in, &orig) != 0)
        fail(std::string("a terminál beállításai nem olvashatók: ") + std::strerror(errno));
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
        fail(std::string("nem hozható létre csővezeték: ") + std::strerror(errno));

    chooseColors(term);
    buildTables(term);

    g.in = in;
    g.out = out;
    g.pipeR = fds[0];
    g.pipeW = fds[1];
    g.orig = orig;
    g.raw = orig;
    g.raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    g.raw.c_oflag &= ~tcflag_t(OPOST);
    g.raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    g.raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    g.raw.c_cflag |= CS8;
    g.raw.c_cc[VMIN] = 1;
    g.raw.c_cc[VTIME] = 0;
    buildSequences();
    g.winch = 0;
    g.cont = 0;
    driverExists = true;

    static bool atExitRegistered = false;
    if (!atExitRegistered) {
        std::atexit(atExitRestore);
        atExitRegistered = true;
    }
    installHandlers();
    enterTerminal();
    querySize();
    out_.reserve(16384);
}

TTerminalDriver::~TTerminalDriver()
{
    leaveTerminal();
    removeHandlers();
    close(g.pipeR);
    close(g.pipeW);
    g.pipeR = g.pipeW = -1;
    driverExists = false;
}

void TTerminalDriver::chooseColors(const char *term)
{
    // The NO_COLOR convention: set and not empty, no colours whatever the terminal can.
    const char *noColor = std::getenv("NO_COLOR");
    if (noColor && *noColor) {
        mode_ = cmMono;
        colors_ = 0;
        return;
    }
    const char *ct = std::getenv("COLORTERM");
    bool direct = ct && (std::strcmp(ct, "truecolor") == 0 || std::strcmp(ct, "24bit") == 0);
    int n = caps_.colors;
    bool terminfo16 = n >= 16 && caps_.hasColors();
    if (direct) {
        mode_ = terminfo16 ? cmTerminfo : cmAnsi;
        colors_ = 256;
    } else if (terminfo16) {
        mode_ = cmTerminfo;
        colors_ = n >= 256 ? 256 : 16;
    } else if (n == 8 && std::strncmp(term, "xterm", 5) == 0) {
        // Plain "xterm" entries say 8, but every xterm shows the bright 90-97 set.
        mode_ = cmAnsi;
        colors_ = 16;
    } else if (n >= 8 && caps_.hasColors()) {
        mode_ = cmEight;
        colors_ = 8;
    } else {
        mode_ = cmMono;
        colors_ = 0;
    }
}

void TTerminalDriver::buildTables(const char *term)
{
    bool linuxConsole = std::strncmp(term, "linux", 5) == 0;
    for (int a = 0; a < 256; ++a) {
        int fg = a & 0x0F, bg = a >> 4;   // bit 7: bright background, never blink
        int afg = ansiColor(fg), abg = ansiColor(bg);
        std::string &s = attrSeq_[a];
        switch (mode_) {
        case cmTerminfo:
            caps_.appendSetaf(s, afg);
            caps_.appendSetab(s, abg);
            break;
        case cmAnsi:
            appendSgr(s, afg, abg);
            break;
        case cmEight:
            s += caps_.sgr0;
            if (afg >= 8)
                s += caps_.bold;
            if (abg >= 8 && linuxConsole)
                s += caps_.blink;   // the console shows blink as a bright background
            caps_.appendSetaf(s, afg & 7);
            caps_.appendSetab(s, abg & 7);
            break;
        case cmMono:
            s += caps_.sgr0;
            if (fg & 8)
                s += caps_.bold;
            if (fg == 1)
                s += caps_.underline;
            if ((bg & 7) == 7)
                s += caps_.reverse;
            break;
        }
    }
    attrSeqHasSgr0_ = mode_ == cmEight || mode_ == cmMono;

    TTerminalCharset charset(TTerminalCharset::localeCodeset(), caps_.acsc);
    for (int b = 0; b < 256; ++b)
        glyph_[b] = charset.glyph(uchar(b));
    usesAcs_ = charset.usesAcs();
    sgr0EndsAcs_ = !caps_.rmacs.empty() && caps_.sgr0.find(caps_.rmacs) != std::string::npos;
    if (charset.singleByteInput()) {
        uchar typed[128];
        for (int b = 0x80; b < 0x100; ++b)
            typed[b - 0x80] = charset.typed(uchar(b));
        decoder_.setSingleByteInput(typed);
    }
}

void TTerminalDriver::buildSequences()
{
    std::string enter = caps_.smcup + mouseOn;
    std::string leave = mouseOff + caps_.sgr0 + caps_.cnorm;
    if (usesAcs_) {
        enter += caps_.enacs;
        if (!sgr0EndsAcs_)
            leave += caps_.rmacs;
    }
    // Without an alternate screen, leave a clean one rather than our last picture.
    leave += caps_.rmcup.empty() ? caps_.clear : caps_.rmcup;
    if (enter.size() > sizeof g.enter)
        enter = mouseOn;
    if (leave.size() > sizeof g.leave)
        leave = std::string(mouseOff) + caps_.cnorm;
    std::memcpy(g.enter, enter.data(), enter.size());
    g.enterLen = enter.size();
    std::memcpy(g.leave, leave.data(), leave.size());
    g.leaveLen = leave.size();
}

void TTerminalDriver::querySize()
{
    winsize ws;
    if (ioctl(g.out, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
        size_ = {ws.ws_col, ws.ws_row};
    else if (caps_.cols > 0 && caps_.lines > 0)
        size_ = {caps_.cols, caps_.lines};
    else
        size_ = {80, 25};
}

void TTerminalDriver::forgetScreen()
{
    redrawAll_ = true;
    shapeKnown_ = false;
    lastAttr_ = -1;
    curX_ = curY_ = -1;
    acsState_ = acsUnknown;
}

void TTerminalDriver::afterSgr0()
{
    // sgr0 may leave the line-drawing set, it never enters it.
    if (acsState_ != acsOff)
        acsState_ = sgr0EndsAcs_ ? acsOff : acsUnknown;
}

void TTerminalDriver::suspend()
{
    leaveTerminal();
}

void TTerminalDriver::resume()
{
    if (!g.active)
        enterTerminal();
    querySize();
    forgetScreen();
}

bool TTerminalDriver::takeSignals(TEvent &ev)
{
    if (!g.winch && !g.cont)
        return false;
    g.winch = 0;
    g.cont = 0;
    querySize();
    forgetScreen();
    std::memset(&ev, 0, sizeof ev);
    ev.what = evCommand;
    ev.message.command = cmScreenChanged;
    return true;
}

void TTerminalDriver::hangUp()
{
    // The terminal went away: end as a hangup would.
    endOnQuit(SIGHUP);
}

void TTerminalDriver::readInput()
{
    char buf[4096];
    ssize_t n = read(g.in, buf, sizeof buf);
    if (n > 0) {
        decoder_.feed(buf, std::size_t(n));
        lastByteMs_ = nowMs();
        return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    hangUp();
}

bool TTerminalDriver::readEvent(TEvent &ev, int timeoutMs)
{
    bool unused = false;
    return readEventOrFd(ev, timeoutMs, -1, unused);   // poll() skips a negative fd
}

bool TTerminalDriver::readEventOrFd(TEvent &ev, int timeoutMs, int fd, bool &fdReady)
{
    fdReady = false;
    const long long deadline = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
    for (;;) {
        if (g.quitSignal)
            endOnQuit(g.quitSignal);
        if (takeSignals(ev) || decoder_.get(ev))
            return true;
        long long now = nowMs();
        int wait = deadline < 0 ? -1 : int(deadline > now ? deadline - now : 0);
        bool escDue = false;
        if (decoder_.partial()) {
            long long left = lastByteMs_ + TKeyDecoder::escTimeoutMs - now;
            if (left <= 0) {
                decoder_.flushTimeout();
                continue;
            }
            if (wait < 0 || left < wait) {
                wait = int(left);
                escDue = true;
            }
        }
        pollfd fds[3] = {{g.in, POLLIN, 0}, {g.pipeR, POLLIN, 0}, {fd, POLLIN, 0}};
        int r = poll(fds, 3, wait);
        if (r < 0) {
            // Cannot wait on the terminal (no memory, descriptors limited):
            // sleep a while instead and try again, never spin.
            if (errno != EINTR)
                poll(nullptr, 0, wait < 0 || wait > pollRetryMs ? pollRetryMs : wait);
            if (deadline >= 0 && nowMs() >= deadline)
                return false;
            continue;
        }
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (read(g.pipeR, drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & POLLNVAL)
            hangUp();
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            readInput();
            continue;
        }
        if (fds[2].revents) {
            fdReady = true;
            return false;
        }
        if (r == 0 && !escDue && deadline >= 0 && nowMs() >= deadline)
            return false;
    }
}

void TTerminalDriver::flush(const TScreenCell *cells, int width, int height, TPoint cursor,
                            TCursorShape shape)
{
    if (!g.active || width <= 0 || height <= 0)
        return;
    out_.clear();
    bool all = redrawAll_ || width != shadowW_ || height != shadowH_;
    if (all) {
        shadow_.assign(std::size_t(width) * height, TScreenCell{0, 0});
        shadowW_ = width;
        shadowH_ = height;
        out_ += caps_.sgr0;
        afterSgr0();
        out_ += caps_.clear;
        lastAttr_ = -1;
        curX_ = curY_ = -1;
        redrawAll_ = false;
    }
    const int cols = width < size_.x ? width : size_.x;
    const int rows = height < size_.y ? height : size_.y;
    // Writing the last cell of a terminal that wraps at once would scroll it.
    const bool skipCorner = caps_.autoMargins && !caps_.eatNewlineGlitch;
    for (int y = 0; y < rows; ++y) {
        const TScreenCell *src = cells + std::size_t(y) * width;
        TScreenCell *shown = shadow_.data() + std::size_t(y) * width;
        for (int x = 0; x < cols; ++x) {
            const TScreenCell c = src[x];
            if (!all && c.ch == shown[x].ch && c.attr == shown[x].attr)
                continue;
            shown[x] = c;
            if (skipCorner && y == size_.y - 1 && x == size_.x - 1)
                continue;
            if (curX_ != x || curY_ != y)
                caps_.appendCup(out_, y, x);
            if (c.attr != lastAttr_) {
                out_ += attrSeq_[c.attr];
                lastAttr_ = c.attr;
                if (attrSeqHasSgr0_)
                    afterSgr0();
            }
            const TTerminalGlyph &g = glyph_[c.ch];
            if (usesAcs_) {
                AcsState want = g.acs ? acsOn : acsOff;
                if (acsState_ != want) {
                    out_ += g.acs ? caps_.smacs : caps_.rmacs;
                    acsState_ = want;
                }
            }
            out_.append(g.bytes, g.len);
            curY_ = y;
            curX_ = x + 1 < size_.x ? x + 1 : -1;   // at the margin the terminal's idea varies
        }
    }
    // Between flushes the terminal is in its ordinary set, as the signal
    // handlers and the shell expect it.
    if (usesAcs_ && acsState_ != acsOff) {
        out_ += caps_.rmacs;
        acsState_ = acsOff;
    }
    bool visible = shape != csHidden && cursor.x >= 0 && cursor.y >= 0 && cursor.x < cols &&
                   cursor.y < rows;
    TCursorShape want = visible ? shape : csHidden;
    if (visible && (curX_ != cursor.x || curY_ != cursor.y)) {
        caps_.appendCup(out_, cursor.y, cursor.x);
        curX_ = cursor.x;
        curY_ = cursor.y;
    }
    if (!shapeKnown_ || want != shownShape_) {
        if (want == csHidden) {
            out_ += caps_.civis;
        } else {
            out_ += caps_.cnorm;
            if (want == csBlock)
                out_ += caps_.cvvis;
        }
        shownShape_ = want;
        shapeKnown_ = true;
    }
    if (!out_.empty())
        writeAll(g.out, out_.data(), out_.size());
}

} // namespace

TDisplayDriver *createTerminalDriver()
{
    return new TTerminalDriver;
}
