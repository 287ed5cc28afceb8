/*
 * Turns the table of programs into a file image and back. The image is a fixed header followed by
 * one record per slot, in slot order; the bytes listed in bcdBytes are BCD in the image and plain
 * binary in memory. Saving builds the whole image before os::replaceFile gets it. Loading reads
 * the image once, then decodes and checks each record by itself, so a bad record does not cost the
 * others.
 */
#include "data/program_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/checksum.h"
#include "data/conversions.h"
#include "os/descriptor_io.h"
#include "os/replace_file.h"

using namespace rec;

namespace {

// Saving and loading both run over this list, so the two conversions stay each other's reverse. As
// an example, 23 is 0x17 in memory and 0x23 in the file.
constexpr int bcdBytes[] = {sbeora, sbeperc, skiora, skiperc};

} // namespace

void programFileImage(unsigned char image[programFileSize], const unsigned char records[programCount][recordLength])
{
    std::memcpy(image, programFileHeaderBytes, programFileHeader);
    for (int i = 0; i < programCount; ++i) {
        unsigned char *r = image + programFileHeader + i * recordLength;
        std::memcpy(r, records[i], recordLength);
        // Works on the copy inside the image; the caller's records stay binary.
        for (int b : bcdBytes)
            r[b] = static_cast<unsigned char>(bcd(r[b]));
    }
}

int saveProgramFile(const char *path, const unsigned char records[programCount][recordLength])
{
    unsigned char image[programFileSize];
    programFileImage(image, records);
    switch (os::replaceFile(path, image, sizeof image).status) {
    case os::ReplaceStatus::replaced:
        return saveOk;
    case os::ReplaceStatus::notOpened:
        return saveNotOpened;
    case os::ReplaceStatus::notWritten:
        break;
    }
    return saveNotWritten;
}

ProgramFileContents readProgramFileContents(const char *path, unsigned char records[programCount][recordLength])
{
    ProgramFileContents c;
    // Non-blocking, so that a pipe or device of that name cannot hang the
    // program; only a plain file counts as the program file.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        c.error = errno;
        return c;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // st starts zeroed, so a failed fstat also comes out as EINVAL.
        c.error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return c;
    }
    unsigned char image[programFileSize];
    const size_t length = os::readAll(fd, image, sizeof image).size;   // a read error: what came so far counts
    ::close(fd);
    c.opened = true;
    c.size = static_cast<long long>(st.st_size);
    // Only reported: a wrong header does not stop the records from being read.
    c.headerRight = length >= programFileHeader && std::memcmp(image, programFileHeaderBytes, programFileHeader) == 0;
    c.damaged = programFileRecords(image, length, records, c.accepted);
    // Tells a slot the file is too short for from one that is there but fails its check; damaged
    // counts both.
    for (int j = 0; j < programCount; ++j)
        c.missing[j] = size_t(programFileHeader + (j + 1) * recordLength) > length;
    return c;
}

int loadProgramFile(const char *path, unsigned char records[programCount][recordLength],
                    bool accepted[programCount])
{
    const ProgramFileContents c = readProgramFileContents(path, records);
    std::memcpy(accepted, c.accepted, sizeof c.accepted);
    return c.opened ? c.damaged : -1;
}

// A refused record leaves records[j] as the caller had it, so accepted must be looked at before
// the record is used.
int programFileRecords(const unsigned char *image, std::size_t length,
                       unsigned char records[programCount][recordLength], bool accepted[programCount])
{
    int damaged = 0;
    for (int j = 0; j < programCount; ++j) {
        accepted[j] = false;
        const size_t offset = size_t(programFileHeader + j * recordLength);
        if (offset + recordLength > length) {
            ++damaged;
            continue;
        }
        unsigned char r[recordLength];
        std::memcpy(r, image + offset, recordLength);
        for (int b : bcdBytes)
            r[b] = static_cast<unsigned char>(decc(r[b]));
        // The check is made on the decoded bytes, so it has to follow the loop above.
        if (!crc_vizsgal(r)) {
            ++damaged;
            continue;
        }
        std::memcpy(records[j], r, recordLength);
        accepted[j] = true;
    }
    return damaged;
}
