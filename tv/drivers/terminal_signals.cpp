// The terminal driver's signals (terminal_signals.h). The handlers only
// write bytes prepared beforehand and set the saved modes, both
// async-signal-safe.

#include "terminal_signals.h"

#include "drivers/display_driver.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// What the signal handlers need, prepared beforehand: they only write these
// bytes and set the saved modes, both async-signal-safe.
struct Shared {
    volatile sig_atomic_t active = 0;   // the terminal is in the program's modes
    volatile sig_atomic_t winch = 0;
    volatile sig_atomic_t cont = 0;
    volatile sig_atomic_t quitSignal = 0;   // an ending signal taken, not yet acted on
    long long quitAtNs = 0;                  // when, on the monotonic clock (the handler's own)
    int in = -1, out = -1;
    int pipeR = -1, pipeW = -1;
    termios orig{}, raw{};
    char enter[maxEnterBytes] = {};
    std::size_t enterLen = 0;
    char leave[maxLeaveBytes] = {};
    std::size_t leaveLen = 0;
};

Shared g;

// Every signal that would end the program finds the terminal restored first.
// These end it by way of the program's next wait for input (see onQuit),
// where the ending hook keeps what it must: the quit signals with 128 + the
// signal number,
const int quitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// the others (with the real-time ones) by their default action, so that the
// exit status names them;
const int laterEndSignals[] = {
    SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF,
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
// these, raised by a fault, go on to what they did before us (a sanitizer's
// handler, or the default: a core): nothing more runs in a process that
// cannot be trusted,
const int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// and these, which a program that writes to pipes or files had better
// ignore (then a write fails), end it at once by their default action.
const int atOnceSignals[] = {SIGPIPE, SIGXFSZ};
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

bool isQuitSignal(int sig)
{
    for (int q : quitSignals)
        if (q == sig)
            return true;
    return false;
}

// The end the signal names: 128 + a quit signal, any other by its default
// action. Async-signal-safe.
[[noreturn]] void endAs(int sig)
{
    if (!isQuitSignal(sig))
        raiseWithDefaultAction(sig);
    _exit(128 + sig);   // a quit signal, or one whose default action did not end us
}

// An ending signal is only noted here and the program's wait woken: the
// ending runs outside the handler (endOnQuit), where the ending hook may save
// files. Every wait of the program is short and goes through readEventOrFd,
// so it comes soon. Should it not, someone who insists (another ending
// signal a while after the first) ends the program at once; the bursts a
// hang-up or a logout brings (SIGHUP twice, SIGTERM and SIGHUP together) do
// not.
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
    endAs(sig);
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
    for (int sig : laterEndSignals)
        if (hasDefaultAction(sig))
            install(sig, onQuit, SA_RESTART, true);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        if (hasDefaultAction(sig))
            install(sig, onQuit, SA_RESTART, true);
    for (int sig : atOnceSignals)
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
    // An ending signal that came too late for a wait still names the ending.
    if (const int sig = g.quitSignal) {
        std::fflush(nullptr);
        endAs(sig);
    }
}

} // namespace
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

bool takeTerminalSignals(const TTerminalModes &modes)
{
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    g.in = modes.in;
    g.out = modes.out;
    g.pipeR = fds[0];
    g.pipeW = fds[1];
    g.orig = modes.orig;
    g.raw = modes.raw;
    std::memcpy(g.enter, modes.enter.data(), modes.enter.size());
    g.enterLen = modes.enter.size();
    std::memcpy(g.leave, modes.leave.data(), modes.leave.size());
    g.leaveLen = modes.leave.size();
    g.winch = 0;
    g.cont = 0;

    static bool atExitRegistered = false;
    if (!atExitRegistered) {
        std::atexit(atExitRestore);
        atExitRegistered = true;
    }
    installHandlers();
    return true;
}

void giveBackTerminalSignals()
{
    removeHandlers();
    close(g.pipeR);
    close(g.pipeW);
    g.pipeR = g.pipeW = -1;
}

void enterTerminalModes()
{
    enterTerminal();
}

void leaveTerminalModes()
{
    leaveTerminal();
}

bool terminalModesActive()
{
    return g.active;
}

int signalWakeFd()
{
    return g.pipeR;
}

void drainSignalWakes()
{
    char drain[64];
    while (read(g.pipeR, drain, sizeof drain) > 0) {
    }
}

bool takeScreenChange()
{
    if (!g.winch && !g.cont)
        return false;
    g.winch = 0;
    g.cont = 0;
    return true;
}

void endOnPendingQuit()
{
    if (g.quitSignal)
        endOnQuit(g.quitSignal);
}

// The end for a quit signal or a lost terminal, in the program's own flow.
void endOnQuit(int sig)
{
    leaveTerminal();
    runEndingHook();
    std::fflush(nullptr);
    endAs(sig);
}

