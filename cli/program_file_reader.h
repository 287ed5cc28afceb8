#ifndef CLI_PROGRAM_FILE_READER_H
#define CLI_PROGRAM_FILE_READER_H

#include <string>

#include "data/record.h"

// A program file as the commands read it: the load of the program list into
// 50 empty slots, and which records it took.
struct Programfajl {
    std::string nev;
    unsigned char rekordok[programCount][recordLength];
    bool elfogadva[programCount];
    bool hianyzik[programCount];   // beyond the end of a short file
    int serult = 0;                // records not taken: missing or damaged

};

// Loads the file. False when it cannot be opened, with the message on
// standard error.
bool programfajl_olvasasa(const std::string &nev, Programfajl &f);

// Reports the records not taken, as slot ranges, on standard error: those
// beyond the end of a short file and those whose checksum fails.
void serult_programok_jelentese(const Programfajl &f);

// "3, 7, 21-50" for the slots (1-50) whose flag is set.
std::string slotok_listaja(const bool jelzo[programCount]);

#endif
