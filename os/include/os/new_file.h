#ifndef OS_NEW_FILE_H
#define OS_NEW_FILE_H

// Keeping files in a folder of the program's own: a new file written whole
// under the first free name of a series, never over another, and the older
// files of a series pruned.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace os {

// mkdir -p, each folder made for the owner alone: 0, or the errno (ENOTDIR
// when the path names something else).
int makeFolders(const std::string &folder);

// Renames from to to unless to exists: 0, EEXIST, or the errno.
int renameNoReplace(const std::string &from, const std::string &to);

// Syncs the folder's entries ("" is the current folder); a folder that
// cannot sync changes nothing.
void syncFolder(const std::string &folder);

struct NewFileResult {
    bool ok = false;
    std::string path;   // the file written; else what could not be made
    int error = 0;      // errno of the failed step
};

// Makes the folder if missing and writes the bytes to a new file in it,
// readable by the owner alone, whole or not at all: first to a temporary
// ".<stem>XXXXXX.part", synced, then renamed to the first of nameFor(1),
// nameFor(2) ... nameFor(maxNames) that is not taken.
NewFileResult writeNewFile(const std::string &folder, std::string_view stem, const void *data, std::size_t size,
                           const std::function<std::string(int)> &nameFor, int maxNames);

// Removes all but the last `keep` (in name order) of the plain files whose
// names `ours` accepts, and temporaries of writeNewFile for that stem left
// an hour or more ago by a write cut short. Links, folders and other files
// stay as they are.
void pruneFolder(const std::string &folder, std::string_view stem,
                 const std::function<bool(std::string_view)> &ours, int keep);

} // namespace os

#endif
