#ifndef OS_REPLACE_FILE_H
#define OS_REPLACE_FILE_H

// Saving a whole small file so that a failure, or a process killed halfway,
// leaves the previous file whole.

#include <cstddef>
#include <string>
#include <string_view>

namespace os {

enum class ReplaceStatus {
    replaced,
    notOpened,    // the file, or a new one beside it, could not be opened or created
    notWritten,   // opened, but not written whole
};

struct ReplaceResult {
    ReplaceStatus status = ReplaceStatus::replaced;
    int error = 0;   // errno of the step that failed

    bool ok() const { return status == ReplaceStatus::replaced; }
};

// Replaces the file at path with the bytes. A symbolic link is followed to
// the file it names, which is made if it does not exist yet; the link stays.
// The bytes go to a temporary file beside that file, locked while written,
// synced and renamed over it; the folder is synced after. The new file keeps
// the old one's mode, and its owner and group as far as the process may give
// them; a file new to the folder gets 0666 less the umask. A folder, a
// device, a FIFO or a file without any write permission is refused
// (notOpened). Where the folder takes no new file the old one is written over
// in place, but not begun when a file-size limit would stop it halfway
// (notWritten). Temporaries that an earlier save left behind (killed before
// its rename) are removed; a locked one belongs to a save still running.
ReplaceResult replaceFile(const std::string &path, const void *data, std::size_t size);

// Why replaceFile would refuse path before writing anything, as an errno: a
// folder (EISDIR), something else that is no regular file (EINVAL), a file
// without write permission (EACCES, for root too), a file that is not there
// in a folder the process cannot make it in; 0 when it would try. For a
// caller with something slow to do before the save.
int replaceRefusal(const std::string &path);

inline ReplaceResult replaceFile(const std::string &path, std::string_view bytes)
{
    return replaceFile(path, bytes.data(), bytes.size());
}

// The mkstemp template of the temporaries for the file at target (links
// already followed): ".NAME.save-XXXXXX" in the same folder.
std::string temporaryTemplate(const std::string &target);

} // namespace os

#endif
