#include "app/ora_main.h"
#include "cli/cli_main.h"
#include "os/standard_descriptors.h"

int main(int argc, char *argv[])
{
    // Before anything is opened, so that nothing opens as standard error.
    const os::ClosedStandardDescriptors closed = os::openStandardDescriptors();
    // Without arguments the full-screen program, as it always was.
    if (argc > 1)
        return cliMain(argc, argv, closed);
    return oraMain();
}
