#ifndef TV_TERMINAL_SIGNALS_H
#define TV_TERMINAL_SIGNALS_H

// The terminal driver's signals: every signal that ends the program finds the
// terminal given back first (its line modes and the bytes that leave the
// program's picture, prepared beforehand), a change of size or a continue
// after a stop wakes the driver's wait through a self-pipe, and most ending
// signals end the program at that wait (display_driver.h says how each
// signal ends it). Crash handlers run on a stack of their own.

#include <termios.h>

#include <cstddef>
#include <string>

// What the handlers restore and take again, as the driver prepared it.
struct TTerminalModes {
    int in = -1, out = -1;
    termios orig{}, raw{};     // the terminal's own modes, the program's
    std::string enter, leave;  // the bytes that start and end the picture
};

// The longest enter and leave sequences the handlers can hold.
inline constexpr std::size_t maxEnterBytes = 256;
inline constexpr std::size_t maxLeaveBytes = 512;

// Takes the signals for a driver on these modes (enter and leave no longer
// than the limits above) without yet entering them. False, with errno set,
// when the self-pipe cannot be made.
bool takeTerminalSignals(const TTerminalModes &modes);
// The handlers the program had before, and the self-pipe closed.
void giveBackTerminalSignals();

// The program's modes and picture, entered and left; the handlers do the
// same on their own.
void enterTerminalModes();
void leaveTerminalModes();
bool terminalModesActive();

// Readable when a signal wants the driver's wait to end; emptied by
// drainSignalWakes.
int signalWakeFd();
void drainSignalWakes();
// Whether the terminal changed size or the program was continued after a
// stop, since this was last asked.
bool takeScreenChange();
// Ends the program if an ending signal came (the driver's every wait asks).
void endOnPendingQuit();
// The end for an ending signal or a lost terminal (SIGHUP), in the
// program's own flow: the terminal given back, the ending hook run, then
// 128 + sig for a quit signal, the signal's default action for another.
[[noreturn]] void endOnQuit(int sig);

// Writes all of it, waiting out a full terminal; gives up when it is gone.
// Async-signal-safe.
void writeAll(int fd, const char *p, std::size_t n);

#endif
