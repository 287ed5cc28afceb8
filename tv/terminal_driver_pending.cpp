// Stand-in until the ncurses driver lands.
#include "terminal_driver.h"

#include <cstdio>
#include <cstdlib>

TDisplayDriver *createTerminalDriver()
{
    std::fputs("no terminal driver in this build\n", stderr);
    std::exit(1);
}
