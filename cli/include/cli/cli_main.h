#ifndef CLI_CLI_MAIN_H
#define CLI_CLI_MAIN_H

#include "os/standard_descriptors.h"

// The command-line mode: `ora PARANCS ...` for scripts and service work. It
// uses the record, file and protocol code, never the screen. Returns the exit
// status. closed: the standard descriptors main() found closed (and opened
// on /dev/null); a closed output or error counts as output not written.
int cliMain(int argc, char *argv[], const os::ClosedStandardDescriptors &closed = {});

#endif
