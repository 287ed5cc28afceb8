#ifndef TV_TERMINAL_DRIVER_H
#define TV_TERMINAL_DRIVER_H

#include "display_driver.h"

// The driver for the terminal the program runs in (standard input and
// output). Checks TERM before touching the terminal: when it is unset or
// unusable, or the program does not run on a terminal, it says so on stderr
// and exits with status 1. The terminal is restored at exit, on SIGINT,
// SIGTERM, SIGHUP and SIGQUIT (then the program ends with 128 + the signal
// number) and after a crash signal, a stack overflow included (then the
// signal takes its course).
TDisplayDriver *createTerminalDriver();

#endif
