#ifndef APP_UNSAVED_PROGRAMS_H
#define APP_UNSAVED_PROGRAMS_H

// At the program's end, however it ends (F10, Ctrl-C, a quit signal, the
// terminal gone), the programs that ora.dat does not hold are kept in a
// recovery file, and one line after the screen says where.

// Sets the keeping up for the endings that do not return from the run; a
// run begins with it.
void keepUnsavedProgramsAtEnd();

// Keeps them now, once a run; the terminal must already be given back.
void keepUnsavedPrograms();

#endif
