#ifndef CLI_SAVE_TARGET_H
#define CLI_SAVE_TARGET_H

#include <string>

// Whether the atomic save would try path; if not, says why on standard error
// ("PATH: nem menthető: ..."): a folder, something that is no regular file
// (a device such as /dev/full, a FIFO), a file no one may write, one in a
// missing or closed folder. Told before anything is made or read, so that a
// refused target costs nothing.
bool canSave(const std::string &path);

#endif
