#ifndef TV_DISPLAY_DRIVER_H
#define TV_DISPLAY_DRIVER_H

// What the framework needs of a terminal: a size, a way to wait for and read
// decoded input, and a way to show the screen buffer. The ncurses driver and
// the in-memory driver of the tests implement it.

#define Uses_TEvent
#include <tvision/tv.h>

#include <string>
#include <string_view>

struct TScreenCell {
    uchar ch;     // code-page-852 byte
    uchar attr;   // PC attribute: background in the high nibble, foreground low
};

enum TCursorShape { csHidden = 0, csNormal = 1, csBlock = 2 };

class TDisplayDriver {
public:
    virtual ~TDisplayDriver() = default;

    virtual TPoint size() const = 0;
    // Colours the terminal shows: 0 means none (monochrome), else 8, 16 or 256.
    virtual int colors() const = 0;

    // Waits at most timeoutMs (-1: no limit) for input. Returns true with one
    // event: evKeyDown (with the code-page-852 byte as character code and in
    // text), evMouseDown, evMouseUp, evMouseMove or evMouseWheel (mouse.where
    // in screen cells, mouse.buttons as held or, on release, as released), or
    // evCommand cmScreenChanged when the terminal changed its size. Double
    // clicks and auto-repeat are the queue's business, not the driver's.
    // Returns false when no input came in that time. A driver that cannot
    // wait for input (its poll fails) still lets the time pass, so that no
    // caller spins, readKey with its unlimited wait above all.
    virtual bool readEvent(TEvent &ev, int timeoutMs) = 0;

    // As readEvent, and the wait also ends when fd is readable, hung up or
    // failed: then false with fdReady set. The default suits a driver whose
    // input cannot arrive while the program waits (the test driver): it
    // looks for input once, then waits on fd alone.
    virtual bool readEventOrFd(TEvent &ev, int timeoutMs, int fd, bool &fdReady);

    // Shows the buffer (width x height cells, row after row) and the cursor.
    virtual void flush(const TScreenCell *cells, int width, int height, TPoint cursor,
                       TCursorShape shape) = 0;

    // Hand the terminal back to the shell and take it again.
    virtual void suspend() {}
    virtual void resume() {}
};

// The driver for the terminal the program runs in (standard input and
// output). Checks TERM before touching the terminal: when it is unset or
// unusable, or the program does not run on a terminal, it says so on stderr
// and exits with status 1. The terminal is restored at exit and on every
// signal that ends the program. On SIGINT, SIGTERM, SIGHUP and SIGQUIT, and
// when the terminal goes away, the program ends at its next wait for input
// (outside the signal handler: the ending hook runs there) with 128 + the
// signal number; on SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
// SIGIO, SIGPWR, SIGSTKFLT and the real-time signals it ends there too,
// after the hook, by the signal's default action. Another ending signal a
// second or more after the first ends it at once (a hang-up never hurries
// it). After a crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// SIGTRAP, SIGSYS; a stack overflow included) the signal takes its course
// and no hook runs; SIGPIPE and SIGXFSZ end it at once by their default
// action (a program that writes had better ignore them). A signal ignored
// when the driver starts stays ignored, and one that the program already
// handles keeps its handler (the quit signals aside).
TDisplayDriver *createTerminalDriver();

// What the program does last when it ends other than by returning from its
// run: on a quit signal or a lost terminal (above), or by the framework's
// quit at once. Called once, outside any signal handler, after the terminal
// is given back and before the process exits.
void setEndingHook(void (*hook)());
void runEndingHook();

// A code-page-852 text in the character set the locale names (as the
// terminal shows it), for lines written after the screen is given back.
std::string terminalText(std::string_view cp852);

#endif
