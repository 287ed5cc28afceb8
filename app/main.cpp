#include "app/ora_main.h"
#include "cli/cli_main.h"

int main(int argc, char *argv[])
{
    // Without arguments the full-screen program, as it always was.
    if (argc > 1)
        return cliMain(argc, argv);
    return oraMain();
}
