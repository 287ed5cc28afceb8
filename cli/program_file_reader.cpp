#include "program_file_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "data/empty_slot.h"
#include "data/program_file.h"
#include "text_out.h"

bool programfajl_olvasasa(const std::string &nev, Programfajl &f)
{
    f.nev = nev;
    for (int j = 0; j < programCount; ++j)
        emptySlotRecord(f.rekordok[j], j + 1);
    f.serult = loadProgramFile(nev.c_str(), f.rekordok, f.elfogadva);
    if (f.serult < 0) {
        // The loader says only that it could not; say why.
        struct stat st;
        const char *miert = ::stat(nev.c_str(), &st) != 0 ? std::strerror(errno)
                            : S_ISDIR(st.st_mode)          ? "ez egy mappa"
                            : !S_ISREG(st.st_mode)         ? "nem közönséges fájl"
                                                           : std::strerror(EACCES);
        hibauzenet("%s: nem lehet megnyitni: %s", nev.c_str(), miert);
        return false;
    }
    struct stat st;
    const long long hossz = ::stat(nev.c_str(), &st) == 0 ? (long long)st.st_size : 0;
    for (int j = 0; j < programCount; ++j)
        f.hianyzik[j] = !f.elfogadva[j] && programFileHeader + (j + 1) * recordLength > hossz;
    return true;
}

std::string slotok_listaja(const bool jelzo[programCount])
{
    std::string s;
    for (int j = 0; j < programCount;) {
        if (!jelzo[j]) {
            ++j;
            continue;
        }
        int k = j;
        while (k + 1 < programCount && jelzo[k + 1])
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

void serult_programok_jelentese(const Programfajl &f)
{
    bool rossz_osszeg[programCount];
    bool van_hiany = false, van_rossz = false;
    for (int j = 0; j < programCount; ++j) {
        rossz_osszeg[j] = !f.elfogadva[j] && !f.hianyzik[j];
        van_hiany = van_hiany || f.hianyzik[j];
        van_rossz = van_rossz || rossz_osszeg[j];
    }
    if (van_hiany)
        hibauzenet("%s: a fájl rövid, hiányzó programok: %s", f.nev.c_str(),
                   slotok_listaja(f.hianyzik).c_str());
    if (van_rossz)
        hibauzenet("%s: hibás ellenőrző összegű programok: %s", f.nev.c_str(),
                   slotok_listaja(rossz_osszeg).c_str());
}
