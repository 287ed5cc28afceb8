#include "cli/cli_main.h"

// The command line alone, as the core-only tree builds the program for the
// tests of the core: every command, no full-screen program to start.
int main(int argc, char *argv[])
{
    return cliMain(argc, argv);
}
