#ifndef DATA_SAVED_PROGRAMS_H
#define DATA_SAVED_PROGRAMS_H

// What counts as saved: what this run knows ora.dat to hold, against which
// the programs in memory are unsaved.

#include "data/record.h"

// The empty slots at start, then what a save wrote or a load took from it,
// slot by slot.
void rememberSavedPrograms(const unsigned char records[programCount][recordLength]);
void rememberSavedSlot(int index, const unsigned char record[recordLength]);
// True when records differ from that in any byte.
bool programsUnsaved(const unsigned char records[programCount][recordLength]);

#endif
