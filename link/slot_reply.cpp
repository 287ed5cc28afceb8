#include "link/slot_reply.h"

#include <cstdint>

#include "data/checksum.h"
#include "data/empty_slot.h"
#include "data/record.h"
#include "link/frame_checksum.h"

using namespace rec;

namespace {

// Day, hour and minute of a start or end minute, as a 16-bit controller
// computes them: signed, truncating, each result its low 8 bits.
void nap_ora_perc(unsigned char *hova, const unsigned char *szo)
{
    const int perc = static_cast<std::int16_t>(static_cast<std::uint16_t>(szo[0] << 8 | szo[1]));
    const int maradek = perc % 1440;
    hova[0] = static_cast<unsigned char>(perc / 1440);
    hova[1] = static_cast<unsigned char>(maradek / 60);
    hova[2] = static_cast<unsigned char>(maradek % 60);
}

} // namespace

void rekord_visszaepit(unsigned char *r)
{
    const unsigned status = r[sstatus];
    for (int i = sbenap; i <= skapcs; ++i)
        r[i] = 0;
    if (status == 0) {
        r[sbenap] = 8;
    } else {
        nap_ora_perc(r + sbenap, r + sstart);
        nap_ora_perc(r + skinap, r + send);
        r[sismetno] = r[sfut] & 0x0F;
        r[skapcs] = static_cast<unsigned char>(r[sfut] >> 4);
        if (status & STATUS_ALLANDO)
            r[sbenap] = r[skinap] = 7;
    }
    unsigned ismet = 0;
    if (status & STATUS_NAPI)
        ismet += 1;
    if (status & STATUS_HETI)
        ismet += 2;
    if (status & STATUS_IDOZIT)
        ismet += unsigned(r[stimer]) * 4;
    r[sismet] = static_cast<unsigned char>(ismet);
}

bool rekord_elfogadhato(const unsigned char *r)
{
    return r[sbenap] <= 10 && r[sbeora] <= 24 && r[sbeperc] <= 60 && r[skinap] <= 10
        && r[skiora] <= 24 && r[skiperc] <= 60 && r[sismetno] <= 7;
}

slot_eredmeny slot_rekord(unsigned char *puffer, int n, const int *eredmeny)
{
    for (int i = 0; i < sstart; ++i)
        puffer[i] = 0;
    puffer[sno] = static_cast<unsigned char>(n);
    bool bajt = true;
    for (int i = 0; i < SLOT_VALASZ_HOSSZ; ++i) {
        if (eredmeny[i] < 0 || eredmeny[i] > 0xFF)
            bajt = false;
        puffer[sstart + i] = static_cast<unsigned char>(eredmeny[i]);
    }
    if (!bajt || !crc_vizsgal(puffer))
        return slot_eredmeny::hibas;

    rekord_visszaepit(puffer);
    if (rekord_elfogadhato(puffer))
        return slot_eredmeny::rendben;
    emptySlotRecord(puffer, n);
    crc(puffer);
    return slot_eredmeny::ures_lett;
}
