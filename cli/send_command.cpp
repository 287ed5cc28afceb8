#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "confirmation.h"
#include "data/list_line.h"
#include "exit_codes.h"
#include "line_setup.h"
#include "program_file_reader.h"
#include "text_out.h"
#include "transfer_outcome.h"
#include "transfer_progress.h"

using namespace rec;

namespace {

// What the controller holds of a program are its bytes 10-17; bytes 1-9 are
// rebuilt from them on reading, so they are no test of what arrived.
bool egyezik(const unsigned char *kuldott, const unsigned char *olvasott)
{
    return std::memcmp(kuldott + sstart, olvasott + sstart, recordLength - sstart) == 0;
}

std::string sor(const unsigned char *rekord)
{
    char s[96];
    listLine(s, sizeof s, rekord);
    std::string b = s;
    if (b.size() < 76)
        b.append(76 - b.size(), ' ');
    return utf8(b);
}

int visszaolvasas(const Vonal &v, const unsigned char (*kuldott)[recordLength])
{
    if (!kapcsolat(v))
        return KILEP_HASZNALAT;
    unsigned char olvasott[programCount][recordLength];
    unsigned char puffer[recordLength] = {};
    AtvitelHaladas h("Program olvasás", 1);
    const TransferEnd e = readPrograms(&olvasott[0][0], puffer, h);
    h.vege();
    if (e != TransferEnd::done)
        return atvitel_hibaja(v, e, h, "a visszaolvasás");

    bool elter[programCount] = {};
    bool volt = false;
    for (int j = 0; j < programCount; ++j) {
        if (egyezik(kuldott[j], olvasott[j]))
            continue;
        elter[j] = volt = true;
        // Sent and read back, side by side.
        std::printf("%s | %s\n", sor(kuldott[j]).c_str(), sor(olvasott[j]).c_str());
    }
    if (!volt)
        return KILEP_RENDBEN;
    hibauzenet("a visszaolvasott programok eltérnek: %s", slotok_listaja(elter).c_str());
    return KILEP_HIBA;
}

} // namespace

int parancs_send(const Argumentumok &a)
{
    Vonal v;
    if (!vonal_a_parancssorbol(a, v))
        return KILEP_HASZNALAT;
    Programfajl f;
    if (!programfajl_olvasasa(a.operandusok[0], f))
        return KILEP_HASZNALAT;
    if (f.serult) {
        // Sending would put empty slots where the file lost programs.
        serult_programok_jelentese(f);
        hibauzenet("%s: a sérült fájlt nem küldöm el", f.nev.c_str());
        return KILEP_HIBA;
    }
    int kilepes = KILEP_RENDBEN;
    if (!megerositve(a, "A mikrógép beállítási adatai az adatátküldés miatt elvesznek.", kilepes))
        return kilepes;
    if (!vonal_megnyitasa(v) || !kapcsolat(v))
        return KILEP_HASZNALAT;

    unsigned char puffer[recordLength] = {};
    AtvitelHaladas h("Program átküldés", 0);
    const TransferEnd e = sendPrograms(&f.rekordok[0][0], puffer, h);
    h.vege();
    const int k = atvitel_hibaja(v, e, h, "az átküldés");
    if (k == KILEP_HASZNALAT || !a.van("--verify"))
        return k;
    const int ell = visszaolvasas(v, f.rekordok);
    return ell != KILEP_RENDBEN ? ell : k;
}
