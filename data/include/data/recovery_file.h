#ifndef DATA_RECOVERY_FILE_H
#define DATA_RECOVERY_FILE_H

// The recovery file: programs in memory that ora.dat does not hold are kept
// at the program's end in a file of ora.dat's layout, in a folder of their
// own, named for the moment they were written.

#include <ctime>
#include <string>
#include <string_view>

#include "data/record.h"

inline constexpr int recoveryFilesKept = 20;

// $XDG_STATE_HOME/ora where that is an absolute path, else $HOME/.local/state/ora;
// empty when home is not an absolute path either. Null means unset.
std::string recoveryFolder(const char *xdgStateHome, const char *home);
// The same from this process's environment.
std::string recoveryFolder();

// "ora-2026-12-26T14-03-05.dat" for the first file of a second, then
// "ora-2026-12-26T14-03-05_02.dat" up to _99: names sort as they were written.
std::string recoveryFileName(const std::tm &local, int nth);
bool isRecoveryFileName(std::string_view name);

// The old ora.dat a save replaced, kept beside them:
// "ora-2026-12-26T14-03-05-replaced.dat", "ora-2026-12-26T14-03-05_02-replaced.dat".
std::string replacedFileName(const std::tm &local, int nth);
bool isReplacedFileName(std::string_view name);

struct RecoveryResult {
    bool ok = false;
    std::string path;   // the file written; else what could not be made
    int error = 0;      // errno of the failed step
};

// Makes the folder (and those above it, 0700 each) if missing, writes the
// records to a new file in it named for `now` (local time), readable by the
// owner alone, never over another file, and whole or not at all; then leaves
// the newest `keep` files of that naming there.
RecoveryResult writeRecoveryFile(const std::string &folder,
                                 const unsigned char records[programCount][recordLength], std::time_t now,
                                 int keep = recoveryFilesKept);

// Keeps the bytes of a replaced ora.dat as writeRecoveryFile keeps programs,
// named replacedFileName, leaving the newest `keep` of those.
RecoveryResult writeReplacedFile(const std::string &folder, const std::string &bytes, std::time_t now, int keep);

// Removes all but the newest `keep` recovery files of the folder (by name),
// and temporaries left by a write cut short an hour or more ago. Other files,
// links and folders stay as they are.
void pruneRecoveryFiles(const std::string &folder, int keep = recoveryFilesKept);

#endif
