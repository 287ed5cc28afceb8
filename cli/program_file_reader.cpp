#include "program_file_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "data/empty_slot.h"
#include "data/program_file.h"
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
        const char *why = ::stat(path.c_str(), &st) != 0 ? std::strerror(errno)
                          : S_ISDIR(st.st_mode)          ? "ez egy mappa"
                          : !S_ISREG(st.st_mode)         ? "nem közönséges fájl"
                                                         : std::strerror(EACCES);
        printError("%s: nem lehet megnyitni: %s", path.c_str(), why);
        return false;
    }
    struct stat st;
    const long long size = ::stat(path.c_str(), &st) == 0 ? (long long)st.st_size : 0;
    for (int j = 0; j < programCount; ++j)
        f.missing[j] = !f.accepted[j] && programFileHeader + (j + 1) * recordLength > size;
    return true;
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
