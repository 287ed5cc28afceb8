#include "transfer_outcome.h"

#include "exit_codes.h"
#include "program_file_reader.h"
#include "text_out.h"

bool kapcsolat(const Vonal &v)
{
    if (kapcsolat_felvetel() == 0)
        return true;
    nincs_valasz(v);
    return false;
}

int atvitel_hibaja(const Vonal &v, atvitel_vege e, const AtvitelHaladas &h, const char *mi)
{
    switch (e) {
    case atvitel_vege::kesz:
        return KILEP_RENDBEN;
    case atvitel_vege::nyugta_hianyzott:
        if (eszkoz_hiba_volt(v))
            return KILEP_HASZNALAT;
        hibauzenet("a vezérlő nem nyugtázta ezeket a programokat: %s", slotok_listaja(h.nyugtazatlan()).c_str());
        return KILEP_HIBA;
    case atvitel_vege::hibas_valaszok:
        if (eszkoz_hiba_volt(v))
            return KILEP_HASZNALAT;
        hibauzenet("%s: hat hibás válasz a vezérlőtől (a %d. programnál): ellenőrizze a sebességet és a "
                   "formátumot (%s)",
                   mi, h.utolso(), vonal_leirasa(v).c_str());
        return KILEP_HIBA;
    case atvitel_vege::seeprom_hiba:
        if (eszkoz_hiba_volt(v))
            return KILEP_HASZNALAT;
        hibauzenet("%s: Hiba a letöltés közben (a %d. programnál): a vezérlő nem jelezte a beírást vagy az "
                   "ellenőrzést",
                   mi, h.utolso());
        return KILEP_HIBA;
    case atvitel_vege::megallitva:
    case atvitel_vege::idotullepes:
    case atvitel_vege::vonal_elveszett:
        break;
    }
    hibauzenet("%s megszakadt a %d. programnál", mi, h.utolso());
    nincs_valasz(v);
    return KILEP_HASZNALAT;
}
