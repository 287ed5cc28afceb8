#ifndef DATA_PROGRAM_FILE_H
#define DATA_PROGRAM_FILE_H

#include <cstddef>

#include "data/record.h"

// ora.dat: F0, eight zeros, 55, then the 50 records of 18 bytes in slot
// order, with the hours and minutes (bytes 2, 3, 5, 6) in packed BCD.
// 910 bytes; the DOS program reads and writes the same layout.

inline constexpr const char *programFileName = "ora.dat";
inline constexpr int programFileHeader = 10;
inline constexpr int programFileSize = programFileHeader + programCount * recordLength;
inline constexpr unsigned char programFileHeaderBytes[programFileHeader] = {0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0x55};

// Results of saveProgramFile.
inline constexpr int saveOk = 0;
inline constexpr int saveNotOpened = 1;      // the file could not be opened or created
inline constexpr int saveNotWritten = 2;     // opened, but not written whole

// The file's bytes for the 50 records (plain numbers in memory).
void programFileImage(unsigned char image[programFileSize], const unsigned char records[programCount][recordLength]);

// Saves the records to the file at path. The file is written beside the old
// one and renamed over it only when it is complete and synced, so a failure
// leaves the old file whole; a symbolic link is written through to its
// target, whose permissions are kept. Where the folder allows no new file,
// the old one is overwritten in place.
int saveProgramFile(const char *path, const unsigned char records[programCount][recordLength]);

// What one read of a program file found. Opened or not (error: errno, or
// EISDIR for a folder and EINVAL for anything else that is not a plain
// file); the records it took (accepted), those beyond the end of a short
// file (missing), the number not taken, its size and whether its header is
// a program file's.
struct ProgramFileContents {
    bool opened = false;
    int error = 0;
    int damaged = 0;
    bool accepted[programCount] = {};
    bool missing[programCount] = {};
    long long size = 0;
    bool headerRight = false;
};

// Reads the file at path once; record j replaces records[j] only when it is
// whole and its checksum holds.
ProgramFileContents readProgramFileContents(const char *path, unsigned char records[programCount][recordLength]);

// Loads the file at path. Record j replaces records[j] only when it is whole
// and its checksum holds; accepted[j] tells which did. The header and any
// bytes after the 50 records are not looked at. Returns -1 when the file
// cannot be opened (records untouched), else the number of damaged records.
int loadProgramFile(const char *path, unsigned char records[programCount][recordLength],
                    bool accepted[programCount]);

// The same from the file's first `length` bytes: the damaged records, those
// cut short or missing among them.
int programFileRecords(const unsigned char *image, std::size_t length,
                       unsigned char records[programCount][recordLength], bool accepted[programCount]);

#endif
