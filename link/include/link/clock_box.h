#ifndef LINK_CLOCK_BOX_H
#define LINK_CLOCK_BOX_H

#include <string>

// What the clock-read box says, in code page 852.

extern const char *const mnap[7];  // weekday names, index = weekday byte
extern const char *const mhonap[12];// month names, index = month - 1

// The three lines of the box (the box centres them) for the first seven bytes of a clock
// reply. A month or weekday without a name shows as its byte in two
// hexadecimal digits, as the BCD numbers of the box show.
std::string clockBoxText(const unsigned char *reply);

#endif
