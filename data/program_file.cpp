#include "data/program_file.h"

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

constexpr int bcdBytes[] = {sbeora, sbeperc, skiora, skiperc};

} // namespace

void programFileImage(unsigned char image[programFileSize], const unsigned char records[programCount][recordLength])
{
    std::memset(image, 0, programFileHeader);
    image[0] = 0xF0;
    image[9] = 0x55;
    for (int i = 0; i < programCount; ++i) {
        unsigned char *r = image + programFileHeader + i * recordLength;
        std::memcpy(r, records[i], recordLength);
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

int loadProgramFile(const char *path, unsigned char records[programCount][recordLength],
                    bool accepted[programCount])
{
    // Non-blocking, so that a pipe or device of that name cannot hang the
    // program; only a plain file counts as the program file.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    unsigned char image[programFileSize];
    const size_t length = os::readAll(fd, image, sizeof image).size;   // a read error: what came so far counts
    ::close(fd);
    return programFileRecords(image, length, records, accepted);
}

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
        if (!crc_vizsgal(r)) {
            ++damaged;
            continue;
        }
        std::memcpy(records[j], r, recordLength);
        accepted[j] = true;
    }
    return damaged;
}
