#include "program_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/empty_slot.h"
#include "data/program_file.h"
#include "os/descriptor_io.h"
#include "os/system_error.h"
#include "platform/cp852_literal.h"
#include "text_out.h"

bool readProgramFile(const std::string &path, ProgramFile &f)
{
    f.path = path;
    for (int j = 0; j < programCount; ++j)
        emptySlotRecord(f.records[j], j + 1);
    f.damaged = loadProgramFile(path.c_str(), f.records, f.accepted);
    if (f.damaged < 0) {
        // The loader says only that it could not; say why.
        struct stat st;
        const std::string why = ::stat(path.c_str(), &st) != 0 ? os::systemErrorText(errno)
                                : S_ISDIR(st.st_mode)          ? "ez egy mappa"
                                : !S_ISREG(st.st_mode)         ? "nem közönséges fájl"
                                                               : os::systemErrorText(EACCES);
        printError("%s: nem lehet megnyitni: %s", path.c_str(), why.c_str());
        return false;
    }
    struct stat st;
    f.size = ::stat(path.c_str(), &st) == 0 ? (long long)st.st_size : 0;
    for (int j = 0; j < programCount; ++j)
        f.missing[j] = !f.accepted[j] && programFileHeader + (j + 1) * recordLength > f.size;
    // The loader skips the header; a comparison needs to know it is one.
    unsigned char header[programFileHeader] = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        const bool whole = os::readAll(fd, header, sizeof header).size == sizeof header;
        ::close(fd);
        static const unsigned char right[programFileHeader] = {0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0x55};
        f.headerRight = whole && std::memcmp(header, right, sizeof header) == 0;
    }
    return true;
}

std::string damagedLine(const ProgramFile &f, int slot)
{
    char s[64];
    std::snprintf(s, sizeof s, "%2d. %s", slot,
                  f.missing[slot - 1] ? "Sérült (hiányzik: a fájl rövid)"_cp : "Sérült (hibás ellenőrző összeg)"_cp);
    return s;
}

std::string slotRanges(const bool flags[programCount])
{
    std::string s;
    for (int j = 0; j < programCount;) {
        if (!flags[j]) {
            ++j;
            continue;
        }
        int k = j;
        while (k + 1 < programCount && flags[k + 1])
            ++k;
        if (!s.empty())
            s += ", ";
        s += std::to_string(j + 1);
        if (k > j) {
            s += '-';
            s += std::to_string(k + 1);
        }
        j = k + 1;
    }
    return s;
}

void reportDamaged(const ProgramFile &f)
{
    bool badChecksum[programCount];
    bool anyMissing = false, anyBad = false;
    for (int j = 0; j < programCount; ++j) {
        badChecksum[j] = !f.accepted[j] && !f.missing[j];
        anyMissing = anyMissing || f.missing[j];
        anyBad = anyBad || badChecksum[j];
    }
    if (anyMissing)
        printError("%s: a fájl rövid, hiányzó programok: %s", f.path.c_str(),
                   slotRanges(f.missing).c_str());
    if (anyBad)
        printError("%s: hibás ellenőrző összegű programok: %s", f.path.c_str(),
                   slotRanges(badChecksum).c_str());
}
