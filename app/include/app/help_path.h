#ifndef APP_HELP_PATH_H
#define APP_HELP_PATH_H

#include <string>
#include <vector>

class fpstream;

// Opens ORAHELP.HLP from the first place of helpFilePlaces(programFolder())
// where it can be read. Null when it can be read nowhere.
fpstream *openHelpFile();

// Where the help file is looked for, in order: the current folder; the
// folder the program's file is in (a build tree, a copy run from anywhere);
// the data folder beside an installed bin/ (<bin>/../share/ora); the folder
// its data was meant to be installed in. Without a program folder the two
// places that hang on it are left out.
std::vector<std::string> helpFilePlaces(const std::string &programFolder);

// The folder of the running program's file, empty when the system cannot
// say; what setProgramFolder() set, if anything.
std::string programFolder();

// Makes the program count as lying in `folder` (empty: where it does lie),
// for a test that runs it as if it were installed somewhere else.
void setProgramFolder(const std::string &folder);

#endif
