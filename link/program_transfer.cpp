#include "link/program_transfer.h"

#include <cstring>

#include "data/record.h"
#include "link/program_frame.h"
#include "link/seeprom_frame.h"
#include "link/serial_port.h"
#include "link/slot_reply.h"
#include "link/sync_bytes.h"
#include "platform/delay.h"

namespace {

constexpr int kHibasValaszokHatara = 6;   // damaged replies that end a read
constexpr int kSeepromKiserletek = 6;     // offers of one SEEPROM frame
constexpr int kSeepromVarakozas = 400;    // 10 ms waits for the write report

void keret_ki(const unsigned char *keret)
{
    for (int i = 0; i < recordLength; ++i)
        rsout(keret[i]);
}

// The driver closes a device that went away; waiting on it would only
// run out every time-out of the exchange, and nothing opens it again before
// the next operation.
bool vonal_elveszett()
{
    return RS_fd < 0;
}

atvitel_vege sync_vege(int s)
{
    if (s == COM_USER_BREAK)
        return atvitel_vege::megallitva;
    return vonal_elveszett() ? atvitel_vege::vonal_elveszett : atvitel_vege::idotullepes;
}

} // namespace

int kapcsolat_felvetel()
{
    // A line that cannot be used gets no synchronisation: rs_unusable() tells it.
    if (!rsacquire())
        return COM_TIMEOUT;
    return sync(KAPCSOLAT_SYNC, KAPCSOLAT_VALASZ);
}

atvitel_vege programok_kuldese(const unsigned char *tabla, unsigned char *puffer, atvitel_kijelzo &k)
{
    bool mind_nyugtazva = true;
    for (int i = 0; i < programCount; ++i) {
        k.slot(i);
        program_keret(puffer, tabla + i * recordLength, i);
        const int s = sync(KERET_SYNC, KERET_VALASZ);
        if (s != 0)
            return sync_vege(s);
        keret_ki(puffer);
        const bool nyugta = rsin() == PROGRAM_NYUGTA;
        // Gone while the frame was on its way: the next synchronisation would
        // only try to open it again and hide why it went.
        if (!nyugta && vonal_elveszett())
            return atvitel_vege::vonal_elveszett;
        k.allapot(nyugta ? slot_allapot::ok : slot_allapot::hiba);
        mind_nyugtazva = mind_nyugtazva && nyugta;
        dos::delay(10);
    }
    return mind_nyugtazva ? atvitel_vege::kesz : atvitel_vege::nyugta_hianyzott;
}

atvitel_vege programok_olvasasa(unsigned char *tabla, unsigned char *puffer, atvitel_kijelzo &k)
{
    unsigned char olvasott[programCount][recordLength];
    int hibak = 0;
    for (int n = 1; n <= programCount;) {
        k.slot(n);
        k.allapot(slot_allapot::olvasas);
        rsout(slot_keres(n));
        int eredmeny[SLOT_VALASZ_HOSSZ];
        for (int &e : eredmeny) {
            e = rsin();
            if (e == COM_USER_BREAK)
                return atvitel_vege::megallitva;
            if (e == COM_TIMEOUT && vonal_elveszett())
                return atvitel_vege::vonal_elveszett;
        }
        if (slot_rekord(puffer, n, eredmeny) == slot_eredmeny::hibas) {
            k.allapot(slot_allapot::hibas);
            if (++hibak == kHibasValaszokHatara)
                return atvitel_vege::hibas_valaszok;
            continue;   // the same slot again
        }
        std::memcpy(olvasott[n - 1], puffer, recordLength);
        k.allapot(slot_allapot::rendben);
        ++n;
    }
    std::memcpy(tabla, olvasott, sizeof olvasott);
    return atvitel_vege::kesz;
}

atvitel_vege seeprom_iras(unsigned char *puffer, atvitel_kijelzo &k)
{
    for (int i = 0; i < programCount; ++i) {
        dos::delay(50);
        k.slot(i);
        seeprom_keret(puffer, i);
        for (int kiserlet = 1;; ++kiserlet) {
            sync(KERET_SYNC, KERET_VALASZ);   // an unanswered one shows as a missing echo
            keret_ki(puffer);
            dos::delay(20);
            if (rsin() == i)
                break;
            if (vonal_elveszett())
                return atvitel_vege::vonal_elveszett;
            if (kiserlet == kSeepromKiserletek) {
                k.allapot(slot_allapot::hibas);
                return atvitel_vege::seeprom_hiba;
            }
        }
        k.allapot(slot_allapot::beiras);
        bool ellenorizve = false;
        for (int v = 0; v < kSeepromVarakozas && !vonal_elveszett(); ++v) {
            dos::delay(10);
            if (rsin() == SEEPROM_BEIRVA) {
                k.allapot(slot_allapot::ellenorzes);
                dos::delay(20);
                ellenorizve = rsin() == SEEPROM_ELLENORIZVE;
                break;
            }
        }
        if (!ellenorizve)
            return vonal_elveszett() ? atvitel_vege::vonal_elveszett : atvitel_vege::seeprom_hiba;
        k.allapot(slot_allapot::kesz);
    }
    return atvitel_vege::kesz;
}
