#include "data/saved_programs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/empty_slot.h"
#include "data/program_file.h"
#include "data/recovery_file.h"
#include "os/descriptor_io.h"
#include "os/replace_file.h"

namespace {

unsigned char savedPrograms[programCount][recordLength];

[[maybe_unused]] const bool emptyAtStart = [] {
    for (int i = 0; i < programCount; ++i)
        emptySlotRecord(savedPrograms[i], i + 1);
    return true;
}();

std::vector<ReplacedFile> notes;

// Far more than a program file: what is bigger is no ora.dat to copy.
constexpr std::size_t largestKept = 1 << 20;

// Whether the file's bytes hold programs other than what counts as saved.
bool differsFromSaved(const std::string &bytes)
{
    unsigned char records[programCount][recordLength];
    bool accepted[programCount];
    programFileRecords(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), records, accepted);
    for (int j = 0; j < programCount; ++j) {
        const std::size_t end = std::size_t(programFileHeader + (j + 1) * recordLength);
        if (accepted[j]) {
            if (std::memcmp(records[j], savedPrograms[j], recordLength) != 0)
                return true;
            continue;
        }
        if (bytes.size() >= end)
            return true;   // damaged: whatever it held may be a program
        unsigned char empty[recordLength];
        emptySlotRecord(empty, j + 1);
        if (std::memcmp(empty, savedPrograms[j], recordLength) != 0)
            return true;   // cut off where a program was saved
    }
    return false;
}

// A refusal said again is noted once.
ReplacedFile noted(ReplacedFile r)
{
    const bool again = !notes.empty() && notes.back().outcome == r.outcome && notes.back().path == r.path &&
                       notes.back().error == r.error;
    if (!again)
        notes.push_back(r);
    return r;
}

} // namespace

void rememberSavedPrograms(const unsigned char records[programCount][recordLength])
{
    std::memcpy(savedPrograms, records, sizeof savedPrograms);
}

void rememberSavedSlot(int index, const unsigned char record[recordLength])
{
    if (index >= 0 && index < programCount)
        std::memcpy(savedPrograms[index], record, recordLength);
}

bool programsUnsaved(const unsigned char records[programCount][recordLength])
{
    return std::memcmp(savedPrograms, records, sizeof savedPrograms) != 0;
}

ReplacedFile keepReplacedFile(const char *path, const std::string &folder, std::time_t now, int keep)
{
    ReplacedFile r;
    // A file the save refuses anyway stays as it is: nothing is replaced.
    if (os::replaceRefusal(path) != 0)
        return r;
    // Non-blocking: a FIFO of that name is no program file and cannot hang the save.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return r;
        return noted({ReplacedFile::notKept, path, errno});
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return r;
    }
    std::string bytes;
    const os::ReadResult read = os::readAll(fd, bytes, largestKept);
    ::close(fd);
    if (read.error != 0 || read.overLimit)
        return noted({ReplacedFile::notKept, path, read.overLimit ? EFBIG : read.error});
    if (!differsFromSaved(bytes))
        return r;

    const RecoveryResult written = writeReplacedFile(folder, bytes, now, keep);
    return noted({written.ok ? ReplacedFile::kept : ReplacedFile::notKept, written.path, written.error});
}

const std::vector<ReplacedFile> &replacedFileNotes()
{
    return notes;
}
