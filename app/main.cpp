#include "app/ora_main.h"
#include "cli/cli_main.h"

#include <signal.h>

int main(int argc, char *argv[])
{
    // A file-size limit makes a write fail (EFBIG) instead of ending the
    // program: a save says it failed, the old file and the edits stay.
    signal(SIGXFSZ, SIG_IGN);
    // Without arguments the full-screen program, as it always was.
    if (argc > 1)
        return cliMain(argc, argv);
    return oraMain();
}
