#ifndef LINK_PC_TIME_H
#define LINK_PC_TIME_H

#include "link/clock_frame.h"

// The PC's local date and time, taken in one reading, so that a frame built
// around midnight cannot pair one day's date with the next day's time.
ClockTime pcTime();

#endif
