#ifndef DATA_SAVED_PROGRAMS_H
#define DATA_SAVED_PROGRAMS_H

// What counts as saved: what this run knows ora.dat to hold, against which
// the programs in memory are unsaved.

#include <ctime>
#include <string>
#include <vector>

#include "data/record.h"

// The empty slots at start, then what a save wrote or a load took from it,
// slot by slot.
void rememberSavedPrograms(const unsigned char records[programCount][recordLength]);
void rememberSavedSlot(int index, const unsigned char record[recordLength]);
// True when records differ from that in any byte.
bool programsUnsaved(const unsigned char records[programCount][recordLength]);

// A save keeps the ora.dat it replaces when that holds programs other than
// what counts as saved (with no load or save yet: any program at all), so
// that a save before a load loses nothing.
inline constexpr int replacedFilesKept = 20;

struct ReplacedFile {
    enum Outcome {
        nothingToKeep,   // no file, one with what counts as saved, or one the save refuses anyway
        kept,            // copied whole to path
        notKept,         // could not be: the save must not go on
    };
    Outcome outcome = nothingToKeep;
    std::string path;   // the copy; else what could not be read or made ("" when no folder is known)
    int error = 0;      // errno of the failed step
};

// Before a save over the file at path: copies it byte for byte into the
// folder, named for `now` (replacedFileName), when it differs from what
// counts as saved in a program, a damaged record or a record missing where
// one was saved, and then leaves the newest `keep` of these copies there.
// Each outcome but nothingToKeep is noted for the line at the program's end.
ReplacedFile keepReplacedFile(const char *path, const std::string &folder, std::time_t now,
                              int keep = replacedFilesKept);
const std::vector<ReplacedFile> &replacedFileNotes();

#endif
