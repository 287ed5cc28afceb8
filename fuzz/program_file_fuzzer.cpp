// The ora.dat loader on any bytes of any length: what it accepts has a right
// checksum, what it refuses stays as it was, every slot's list line stays
// within its buffer, and what it accepted saves and loads back the same
// where its hours and minutes are two-digit numbers. (The file's hours and
// minutes get no range test and the checksum does not cover them, so a
// damaged byte such as 0xFF loads as 165, which packed BCD cannot hold: a
// save writes 0x05 for it.)
#include "fuzz_check.h"
#include "data/list_line.h"
#include "data/program_file.h"
#include "data/checksum.h"
#include "data/record.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A file of these bytes that the loader opens by name, in memory.
std::string memoryFile(const void *data, std::size_t size)
{
    static int fd = -1;
    if (fd < 0)
        fd = memfd_create("ora.dat", MFD_CLOEXEC);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(ftruncate(fd, 0) == 0);
    FUZZ_CHECK(pwrite(fd, data, size, 0) == ssize_t(size));
    return "/proc/self/fd/" + std::to_string(fd);
}

bool twoDigitTimes(const unsigned char *r)
{
    for (int b : {rec::sbeora, rec::sbeperc, rec::skiora, rec::skiperc})
        if (r[b] > 99)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string name = memoryFile(data, size);
    unsigned char slots[programCount][recordLength];
    std::memset(slots, 0xA5, sizeof slots);
    bool accepted[programCount];
    int damaged = loadProgramFile(name.c_str(), slots, accepted);
    FUZZ_CHECK(damaged >= 0 && damaged <= programCount);
    int taken = 0;
    for (int j = 0; j < programCount; ++j) {
        if (accepted[j]) {
            ++taken;
            FUZZ_CHECK(crc_vizsgal(slots[j]));
        } else {
            for (int b = 0; b < recordLength; ++b)
                FUZZ_CHECK(slots[j][b] == 0xA5);
        }
        for (int n : {1, 20, 80}) {
            char line[80];
            listLine(line, n, slots[j]);
            FUZZ_CHECK(std::memchr(line, 0, std::size_t(n)) != nullptr);
        }
    }
    FUZZ_CHECK(taken + damaged == programCount);

    // What was accepted is saved as the program saves it and loads back whole.
    unsigned char image[programFileSize];
    programFileImage(image, slots);
    name = memoryFile(image, sizeof image);
    unsigned char again[programCount][recordLength];
    std::memset(again, 0x5A, sizeof again);
    bool acceptedAgain[programCount];
    loadProgramFile(name.c_str(), again, acceptedAgain);
    for (int j = 0; j < programCount; ++j)
        if (accepted[j] && twoDigitTimes(slots[j])) {
            FUZZ_CHECK(acceptedAgain[j]);
            FUZZ_CHECK(std::memcmp(again[j], slots[j], recordLength) == 0);
        }
    return 0;
}
