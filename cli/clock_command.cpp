#include <cstdio>
#include <string>

#include "commands.h"
#include "data/captions.h"
#include "data/record.h"
#include "exit_codes.h"
#include "line_setup.h"
#include "link/clock_reply.h"
#include "link/clock_transfer.h"
#include "link/pc_time.h"
#include "text_out.h"

namespace {

// "2024-12-31 Kedd 09:05". The numbers are packed BCD, so their hexadecimal
// digits are the decimal ones; a damaged digit shows as what it is. The
// weekday is named only when it has a name.
std::string ido_szoveg(const unsigned char *ido)
{
    namespace v = clockbyte;
    const int h = weekdayIndex(ido[v::weekday]);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%02X%02X-%02X-%02X %s %02X:%02X", ido[v::century], ido[v::year],
                  ido[v::month], ido[v::day], h >= 0 ? utf8(dayCaption(unsigned(h))).c_str() : "?",
                  ido[v::hour], ido[v::minute]);
    return buf;
}

std::string pc_ido_szoveg(const ClockTime &t)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %s %02d:%02d", t.year, t.month, t.day,
                  utf8(dayCaption(unsigned(t.weekday))).c_str(), t.hour, t.minute);
    return buf;
}

} // namespace

int parancs_clock(const Argumentumok &a)
{
    Vonal v;
    if (!vonal_a_parancssorbol(a, v))
        return KILEP_HASZNALAT;
    if (!vonal_megnyitasa(v))
        return KILEP_HASZNALAT;

    unsigned char puffer[recordLength] = {};
    const bool beallitas = a.van("--set");
    const ClockTime most = pcTime();
    switch (beallitas ? writeControllerClock(puffer, most) : readControllerClock(puffer)) {
    case ClockResult::ok:
        if (beallitas)
            std::printf("Beállítási adatok feltöltve: %s\n", pc_ido_szoveg(most).c_str());
        else
            std::printf("%s\n", ido_szoveg(puffer).c_str());
        return KILEP_RENDBEN;
    case ClockResult::damaged:
        if (eszkoz_hiba_volt(v))
            return KILEP_HASZNALAT;
        hibauzenet(beallitas ? "a vezérlő nem nyugtázta az óra beállítását (%s): lehet, hogy nem állította "
                               "át; ellenőrizze a formátumot, és próbálja újra"
                             : "a vezérlő órájának válasza hibás (ellenőrző összeg) (%s): ellenőrizze a "
                               "sebességet és a formátumot, és próbálja újra",
                   vonal_leirasa(v).c_str());
        return KILEP_HIBA;
    case ClockResult::timeout:
    case ClockResult::stopped:
        break;
    }
    nincs_valasz(v);
    return KILEP_HASZNALAT;
}
