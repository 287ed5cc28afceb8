#ifndef CLI_CONFIRMATION_H
#define CLI_CONFIRMATION_H

#include "arguments.h"

// The question the dialog asks before an exchange that overwrites what the
// controller holds. --yes answers it; otherwise it is asked on the terminal.
// True to go on; false with the exit status in `status`: declined (1), or no
// terminal to ask on and no --yes (2).
bool confirmed(const Arguments &a, const char *question, int &status);

#endif
