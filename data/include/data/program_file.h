#ifndef DATA_PROGRAM_FILE_H
#define DATA_PROGRAM_FILE_H

#include "data/record.h"

// ora.dat: F0, eight zeros, 55, then the 50 records of 18 bytes in slot
// order, with the hours and minutes (bytes 2, 3, 5, 6) in packed BCD.
// 910 bytes; the DOS program reads and writes the same layout.

inline constexpr const char *adatfile_nev = "ora.dat";
inline constexpr int adatfile_fej = 10;
inline constexpr int adatfile_hossz = adatfile_fej + programszam * rekordhossz;

// Results of adatfile_mentes.
inline constexpr int MENTES_RENDBEN = 0;
inline constexpr int MENTES_MEGNYITAS = 1;   // the file could not be opened or created
inline constexpr int MENTES_IRAS = 2;        // opened, but not written whole

// The file's bytes for the 50 records (plain numbers in memory).
void adatfile_kep(unsigned char kep[adatfile_hossz], const unsigned char rekordok[programszam][rekordhossz]);

// Saves the records to the file at nev. The file is written beside the old
// one and renamed over it only when it is complete and synced, so a failure
// leaves the old file whole; a symbolic link is written through to its
// target, whose permissions are kept. Where the folder allows no new file,
// the old one is overwritten in place.
int adatfile_mentes(const char *nev, const unsigned char rekordok[programszam][rekordhossz]);

// Loads the file at nev. Record j replaces rekordok[j] only when it is whole
// and its checksum holds; elfogadva[j] tells which did. The header and any
// bytes after the 50 records are not looked at. Returns -1 when the file
// cannot be opened (rekordok untouched), else the number of damaged records.
int adatfile_betoltes(const char *nev, unsigned char rekordok[programszam][rekordhossz],
                      bool elfogadva[programszam]);

#endif
