#include "cli/cli_main.h"
#include "os/standard_descriptors.h"

// The command line alone, as the core-only tree builds the program for the
// tests of the core: every command, no full-screen program to start.
int main(int argc, char *argv[])
{
    // Before anything is opened, so that nothing opens as standard error.
    const os::ClosedStandardDescriptors closed = os::openStandardDescriptors();
    return cliMain(argc, argv, closed);
}
