#include "data/derive.h"

#include "data/checksum.h"
#include "data/record.h"

using namespace rec;

namespace {

// Minute of the week from Sunday 00:00, or of the day for every-day programs.
unsigned perc(unsigned nap, unsigned ora, unsigned p, bool mindennap)
{
    return mindennap ? ora * 60 + p : nap * 1440 + ora * 60 + p;
}

// Big-endian 16-bit word; values beyond 16 bits keep their low 16 bits.
void szo(unsigned char *hova, unsigned ertek)
{
    hova[0] = static_cast<unsigned char>((ertek >> 8) & 0xFF);
    hova[1] = static_cast<unsigned char>(ertek & 0xFF);
}

} // namespace

void vezerlo_adatok(unsigned char *r)
{
    using namespace rec;

    if (r[sbenap] != r[skinap] || r[sbeora] != r[skiora] || r[sbeperc] != r[skiperc])
        r[sismet] &= 0x03;

    for (int i = sstart; i <= scrc; ++i)
        r[i] = 0;

    const bool mindennap = r[sbenap] == 7;
    szo(r + sstart, perc(r[sbenap], r[sbeora], r[sbeperc], mindennap));
    szo(r + send, perc(r[skinap], r[skiora], r[skiperc], mindennap));

    r[stimer] = static_cast<unsigned char>(r[sismet] >> 2);

    if (r[sbenap] != 8) {
        unsigned status = STATUS_USED;
        const int tipus = r[sismet] & 0x03;
        if (tipus == 1)
            status |= STATUS_NAPI;
        if (tipus == 2) {
            status |= STATUS_HETI;
            if (r[sismetno] == 4)
                status |= STATUS_MINDIG;
        }
        if (mindennap)
            status |= STATUS_ALLANDO;
        if (r[stimer] != 0)
            status |= STATUS_IDOZIT;
        r[sstatus] = static_cast<unsigned char>(status);
    }

    r[sfut] = static_cast<unsigned char>((r[skapcs] * 16 + r[sismetno]) & 0xFF);
    r[scrc] = crc_keszit(r);
}
