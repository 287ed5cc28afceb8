#ifndef CLI_PROGRAM_FILE_READER_H
#define CLI_PROGRAM_FILE_READER_H

#include <string>

#include "data/record.h"

// A program file as the commands read it: the load of the program list into
// 50 empty slots, and which records it took.
struct ProgramFile {
    std::string path;
    unsigned char records[programCount][recordLength];
    bool accepted[programCount];
    bool missing[programCount];    // beyond the end of a short file
    int damaged = 0;               // records not taken: missing or damaged

};

// Loads the file. False when it cannot be opened, with the message on
// standard error.
bool readProgramFile(const std::string &path, ProgramFile &f);

// Reports the records not taken, as slot ranges, on standard error: those
// beyond the end of a short file and those whose checksum fails.
void reportDamaged(const ProgramFile &f);

// "3, 7, 21-50" for the slots (1-50) whose flag is set.
std::string slotRanges(const bool flags[programCount]);

#endif
