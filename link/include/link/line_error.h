#ifndef LINK_LINE_ERROR_H
#define LINK_LINE_ERROR_H

#include <cstddef>

struct LineError;

// Why the line cannot be used, in one or two lines (code page 852, no
// centring marks). Each fits the progress window's 48 columns unless a name
// in it (a group, a user, an error text) is long. A permission problem says
// whose the device is and how to get at it; a busy line names the program
// that holds it where it can be found.
struct LineErrorReason {
    char line[2][160];
    int lines;
};
LineErrorReason lineErrorReason(const LineError &e);

// The operator's text for why the line cannot be used: the port and its
// device, then the reason, lines separated by '\n' and centred (code page
// 852).
void lineErrorText(const LineError &e, int portIndex, char *out, std::size_t n);

#endif
