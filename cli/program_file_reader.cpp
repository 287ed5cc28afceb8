/*
 * Loads a program file into a ProgramFile and words what went wrong with its slots. Loading comes
 * first: it sets the accepted and missing flags that damagedLine and reportDamaged read to tell a
 * short file from a failed checksum. Slots are numbered from 1 in texts and from 0 in the arrays.
 */
#include "program_file_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/empty_slot.h"
#include "data/program_file.h"
#include "os/system_error.h"
#include "codepage/cp852_literal.h"
#include "text_out.h"

bool readProgramFile(const std::string &path, ProgramFile &f)
{
    f.path = path;
    // Done before the load, so that a slot the load does not take is still a numbered empty
    // record.
    for (int j = 0; j < programCount; ++j)
        emptySlotRecord(f.records[j], j + 1);
    const ProgramFileContents c = readProgramFileContents(path.c_str(), f.records);
    if (!c.opened) {
        printError("%s: nem lehet megnyitni: %s", path.c_str(),
                   c.error == EISDIR   ? "ez egy mappa"
                   : c.error == EINVAL ? "nem közönséges fájl"
                                       : os::systemErrorText(c.error).c_str());
        return false;
    }
    std::memcpy(f.accepted, c.accepted, sizeof f.accepted);
    std::memcpy(f.missing, c.missing, sizeof f.missing);
    f.damaged = c.damaged;
    f.size = c.size;
    f.headerRight = c.headerRight;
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
        // The bound is tested before the flag is read. With flags 20 to 49 set, j stays at 20, k
        // stops at 49 and "21-50" is added.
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
        // A missing slot is not accepted either, so it is excluded here to be reported under one
        // cause only.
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
