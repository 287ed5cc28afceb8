#ifndef LINK_LINE_ERROR_H
#define LINK_LINE_ERROR_H

#include <cstddef>

struct LineError;
struct LineOpener;

// Why the line cannot be used, in one to three lines (code page 852, no
// centring marks): the first two say it, a third only adds advice. Each
// fits the progress window's 48 columns unless a name in it (a group, a
// user, a device, an error text) is long. A permission problem says whose
// the device is and how to get at it; a busy line names the program that
// holds it where it can be found, and how to find one that is hidden.
struct LineErrorReason {
    char line[3][160];
    int lines;
};
LineErrorReason lineErrorReason(const LineError &e);

// The operator's text for why the line cannot be used: the port and its
// device, then the reason, lines separated by '\n' (code page 852); a box
// centres them.
void lineErrorText(const LineError &e, int portIndex, char *out, std::size_t n);

// The line that a time-out adds when another program has the line open
// too, and may take the controller's answers: "Más program is nyitva
// tartja: cat (PID 1234)." (code page 852). False when o names none.
bool lineOpenerText(const LineOpener &o, char *out, std::size_t n);

#endif
