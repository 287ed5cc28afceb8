#ifndef TV_TERMINAL_DRIVER_H
#define TV_TERMINAL_DRIVER_H

#include "display_driver.h"

// The driver for the terminal the program runs in.
TDisplayDriver *createTerminalDriver();

#endif
