#ifndef LINK_LINE_ERROR_H
#define LINK_LINE_ERROR_H

#include <cstddef>

struct LineError;

// The operator's text for why the line cannot be used: the port and its
// device, then the reason, lines separated by '\n' and centred (code page
// 852). For a permission problem it names the group that owns the device.
void lineErrorText(const LineError &e, int portIndex, char *out, std::size_t n);

#endif
