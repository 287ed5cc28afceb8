#include <unistd.h>

#include <cstring>
#include <string>

#include "commands.h"
#include "data/program_file.h"
#include "exit_codes.h"
#include "line_setup.h"
#include "text_out.h"
#include "transfer_outcome.h"
#include "transfer_progress.h"

namespace {

// Told before the 50 slots are read, not after: a folder that takes no file.
bool mentheto(const std::string &nev)
{
    if (::access(nev.c_str(), W_OK) == 0)
        return true;
    const std::size_t per = nev.rfind('/');
    const std::string mappa = per == std::string::npos ? "." : per == 0 ? "/" : nev.substr(0, per);
    if (::access(mappa.c_str(), W_OK | X_OK) == 0)
        return true;
    hibauzenet("%s: nem menthető: %s", nev.c_str(), std::strerror(errno));
    return false;
}

} // namespace

int parancs_fetch(const Argumentumok &a)
{
    Vonal v;
    if (!vonal_a_parancssorbol(a, v))
        return KILEP_HASZNALAT;
    const std::string nev = a.operandusok[0];
    if (!mentheto(nev))
        return KILEP_HASZNALAT;
    if (!vonal_megnyitasa(v) || !kapcsolat(v))
        return KILEP_HASZNALAT;

    unsigned char tabla[programCount][recordLength];
    unsigned char puffer[recordLength] = {};
    AtvitelHaladas h("Program olvasás", 1);
    const TransferEnd e = readPrograms(&tabla[0][0], puffer, h);
    h.vege();
    if (e != TransferEnd::done)
        return atvitel_hibaja(v, e, h, "az olvasás");   // the file is left as it was

    switch (saveProgramFile(nev.c_str(), tabla)) {
    case saveOk:
        return KILEP_RENDBEN;
    case saveNotOpened:
        hibauzenet("%s: nem lehet megnyitni írásra; a régi fájl változatlan", nev.c_str());
        return KILEP_HIBA;
    default:
        hibauzenet("%s: az írás nem sikerült (tele a lemez?); a régi fájl változatlan", nev.c_str());
        return KILEP_HIBA;
    }
}
