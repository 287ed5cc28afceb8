#ifndef APP_HELP_PATH_H
#define APP_HELP_PATH_H

class fpstream;

// Opens ORAHELP.HLP from the current folder, or else from the folder the
// program's data was installed in. Null when neither can be read.
fpstream *openHelpFile();

// The same search over an explicit data folder.
fpstream *openHelpFile(const char *dataDir);

#endif
