#include "transfer_outcome.h"

#include <string>

#include "exit_codes.h"
#include "program_file_reader.h"
#include "text_out.h"

namespace {

// "a 9. programnál", "az 1. programnál": the article as the number is spoken
// (egy, öt, ötven... begin with a vowel).
std::string programnal(int n)
{
    const bool maganhangzo = n == 1 || n == 5 || (n >= 50 && n <= 59);
    return std::string(maganhangzo ? "az " : "a ") + std::to_string(n) + ". programnál";
}

} // namespace

bool kapcsolat(const Vonal &v)
{
    if (openingSync() == 0)
        return true;
    nincs_valasz(v);
    return false;
}

int atvitel_hibaja(const Vonal &v, TransferEnd e, const AtvitelHaladas &h, const char *mi)
{
    switch (e) {
    case TransferEnd::done:
        return KILEP_RENDBEN;
    case TransferEnd::notAcknowledged:
        if (eszkoz_hiba_volt(v))
            return KILEP_HASZNALAT;
        hibauzenet("a vezérlő nem nyugtázta ezeket a programokat: %s", slotok_listaja(h.nyugtazatlan()).c_str());
        return KILEP_HIBA;
    case TransferEnd::damagedReplies:
        if (eszkoz_hiba_volt(v))
            return KILEP_HASZNALAT;
        hibauzenet("%s: hat hibás válasz a vezérlőtől (%s): ellenőrizze a sebességet és a formátumot (%s)", mi,
                   programnal(h.utolso()).c_str(), vonal_leirasa(v).c_str());
        return KILEP_HIBA;
    case TransferEnd::seepromFailed:
        if (eszkoz_hiba_volt(v))
            return KILEP_HASZNALAT;
        hibauzenet("%s: Hiba a letöltés közben (%s): a vezérlő nem jelezte a beírást vagy az ellenőrzést", mi,
                   programnal(h.utolso()).c_str());
        return KILEP_HIBA;
    case TransferEnd::stopped:
    case TransferEnd::timeout:
    case TransferEnd::lineLost:
        break;
    }
    hibauzenet("%s megszakadt %s", mi, programnal(h.utolso()).c_str());
    nincs_valasz(v);
    return KILEP_HASZNALAT;
}
