#include "commands.h"
#include "confirmation.h"
#include "data/record.h"
#include "exit_codes.h"
#include "line_setup.h"
#include "transfer_outcome.h"
#include "transfer_progress.h"

int parancs_seeprom(const Argumentumok &a)
{
    Vonal v;
    if (!vonal_a_parancssorbol(a, v))
        return KILEP_HASZNALAT;
    int kilepes = KILEP_RENDBEN;
    if (!megerositve(a, "A SEEPROM-ban lévő adatok törlődnek.", kilepes))
        return kilepes;
    if (!vonal_megnyitasa(v) || !kapcsolat(v))
        return KILEP_HASZNALAT;

    unsigned char puffer[recordLength] = {};
    AtvitelHaladas h("Program beírás SEEPROM-ba", 0);
    const TransferEnd e = writeSeeprom(puffer, h);
    h.vege();
    return atvitel_hibaja(v, e, h, "a SEEPROM-írás");
}
