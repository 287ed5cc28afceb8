#ifndef CLI_CLI_MAIN_H
#define CLI_CLI_MAIN_H

// The command-line mode: `ora PARANCS ...` for scripts and service work. It
// uses the record, file and protocol code, never the screen. Returns the exit
// status.
int cliMain(int argc, char *argv[]);

#endif
