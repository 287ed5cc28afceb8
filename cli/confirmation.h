#ifndef CLI_CONFIRMATION_H
#define CLI_CONFIRMATION_H

#include "arguments.h"

// The question asked before what the controller holds, or a file, is
// overwritten. --yes answers it; otherwise it is asked on the terminal.
// True to go on; false with the exit status in `status`: declined (1, with
// `declined` on standard error), or no terminal to ask on and no --yes (2).
bool confirmed(const Arguments &a, const char *question, int &status,
               const char *declined = "megszakítva, a vezérlő nem kapott semmit");

#endif
