#ifndef CLI_PROGRAM_FILE_READER_H
#define CLI_PROGRAM_FILE_READER_H

#include <string>

#include "data/program_file.h"
#include "data/record.h"

// A program file as the commands read it: the load of the program list into
// 50 empty slots, and which records it took.
struct ProgramFile {
    std::string path;
    unsigned char records[programCount][recordLength];
    bool accepted[programCount];
    bool missing[programCount];    // beyond the end of a short file
    int damaged = 0;               // records not taken: missing or damaged
    long long size = 0;            // bytes
    bool headerRight = false;      // F0, eight zeros, 55

    // The length and header a program file has: what a file to compare
    // slot by slot must have.
    bool shapeRight() const { return size == programFileSize && headerRight; }
};

// Loads the file. False when it cannot be opened, with the message on
// standard error.
bool readProgramFile(const std::string &path, ProgramFile &f);

// Reports the records not taken, as slot ranges, on standard error: those
// beyond the end of a short file and those whose checksum fails.
void reportDamaged(const ProgramFile &f);

// The list's line for a slot the file could not give, in code page 852:
// " 3. Sérült (hibás ellenőrző összeg)", " 21. Sérült (hiányzik: a fájl rövid)".
std::string damagedLine(const ProgramFile &f, int slot);

// "3, 7, 21-50" for the slots (1-50) whose flag is set.
std::string slotRanges(const bool flags[programCount]);

#endif
