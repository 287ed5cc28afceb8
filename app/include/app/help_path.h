#ifndef APP_HELP_PATH_H
#define APP_HELP_PATH_H

class fpstream;

// Opens ORAHELP.HLP from the current folder, or else from the data folder
// beside the installed program (<bin>/../share/ora), or else from the folder
// the program's data was meant to be installed in. Null when none can be read.
fpstream *openHelpFile();

// The current folder, then an explicit data folder.
fpstream *openHelpFile(const char *dataDir);

#endif
