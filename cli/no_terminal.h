#ifndef CLI_NO_TERMINAL_H
#define CLI_NO_TERMINAL_H

// The command line never takes over the terminal: the serial driver's
// keyboard test runs through the framework's input queue, which would
// otherwise start the full-screen terminal driver. This one has no keyboard
// and no screen; a run is stopped with Ctrl-C, as any command-line tool.
void terminal_nelkul();

#endif
