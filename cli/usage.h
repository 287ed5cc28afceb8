#ifndef CLI_USAGE_H
#define CLI_USAGE_H

// --help on standard output.
void printHelp();
// --version on standard output.
void printVersion();
// A bad command line: the message and where to read more on standard error.
// Returns the exit status for it.
int usageError(const char *message);

#endif
