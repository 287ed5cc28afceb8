#ifndef CLI_TRANSFER_OUTCOME_H
#define CLI_TRANSFER_OUTCOME_H

#include "line_setup.h"
#include "link/program_transfer.h"
#include "transfer_progress.h"

// The opening synchronisation of a program exchange. False, with the line
// on standard error, when the controller did not answer.
bool connectController(const LineChoice &v);

// The final word on an exchange that did not end with every slot done:
// the message on standard error and the exit status. An exchange cut short
// adds what it leaves, when given (a write into the controller).
int transferOutcome(const LineChoice &v, TransferEnd e, const TransferProgress &h, const char *what,
                    const char *leavesWhenCut = nullptr);

#endif
