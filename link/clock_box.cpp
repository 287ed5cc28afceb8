#include "link/clock_box.h"

#include <cstdio>

#include "link/clock_reply.h"
#include "platform/cp852_literal.h"

constinit const char *const mnap[7] = {
    "Vasárnap"_cp, "Hétfô"_cp, "Kedd"_cp, "Szerda"_cp, "Csütörtök"_cp, "Péntek"_cp, "Szombat"_cp,
};

constinit const char *const mhonap[12] = {
    "Január"_cp, "Február"_cp, "Március"_cp, "Ćprilis"_cp, "Május"_cp, "Június"_cp,
    "Július"_cp, "Augusztus"_cp, "Szeptember"_cp, "OktĽber"_cp, "November"_cp, "December"_cp,
};

std::string ora_szoveg(const unsigned char *ido)
{
    using namespace oravalasz;
    char honap[3];
    char hetnap[3];
    std::snprintf(honap, sizeof honap, "%02x", ido[oravalasz::honap]);
    std::snprintf(hetnap, sizeof hetnap, "%02x", ido[oravalasz::hetnap]);
    const int hi = honap_index(ido[oravalasz::honap]);
    const int wi = hetnap_index(ido[oravalasz::hetnap]);

    char sor[160];
    std::snprintf(sor, sizeof sor, "\x03%s\n\x03 %02x%02x.%s.%2x %s\n\x03%2x:%02x", "Adatok letöltve"_cp,
                  ido[szazad], ido[ev], hi >= 0 ? mhonap[hi] : honap, ido[nap], wi >= 0 ? mnap[wi] : hetnap,
                  ido[ora], ido[perc]);
    return sor;
}
