#ifndef CLI_USAGE_H
#define CLI_USAGE_H

// --help on standard output.
void sugo_kiirasa();
// --version on standard output.
void valtozat_kiirasa();
// A bad command line: the message and where to read more on standard error.
// Returns the exit status for it.
int hasznalati_hiba(const char *uzenet);

#endif
