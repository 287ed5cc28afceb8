/*
 * Rebuilds the bytes from sstart to scrc out of the record's other fields. The order matters: the
 * timing bits are dropped before stimer and the status are taken from them, and the checksum comes
 * last, over finished bytes.
 */
#include "data/derive.h"

#include "data/checksum.h"
#include "data/record.h"

using namespace rec;

namespace {

// Minute of the week from Sunday 00:00, or of the day for every-day programs.
unsigned minuteOf(unsigned day, unsigned hour, unsigned p, bool everyDay)
{
    return everyDay ? hour * 60 + p : day * 1440 + hour * 60 + p;
}

// Big-endian 16-bit word; values beyond 16 bits keep their low 16 bits.
void putWord(unsigned char *to, unsigned value)
{
    to[0] = static_cast<unsigned char>((value >> 8) & 0xFF);
    to[1] = static_cast<unsigned char>(value & 0xFF);
}

} // namespace

void deriveControllerBytes(unsigned char *r)
{
    using namespace rec;

    if (r[sbenap] != r[skinap] || r[sbeora] != r[skiora] || r[sbeperc] != r[skiperc])
        r[sismet] &= 0x03;

    // The checksum byte is cleared as well, since crc_keszit would add its old value to the new
    // sum.
    for (int i = sstart; i <= scrc; ++i)
        r[i] = 0;

    const bool everyDay = r[sbenap] == 7;
    // Monday 08:30 is 1 * 1440 + 510 = 1950, stored as 0x07 0x9E.
    putWord(r + sstart, minuteOf(r[sbenap], r[sbeora], r[sbeperc], everyDay));
    putWord(r + send, minuteOf(r[skinap], r[skiora], r[skiperc], everyDay));

    r[stimer] = static_cast<unsigned char>(r[sismet] >> 2);

    // An empty slot, day 8, keeps the status 0 set by the loop above.
    if (r[sbenap] != 8) {
        unsigned status = STATUS_USED;
        const int type = r[sismet] & 0x03;
        if (type == 1)
            status |= STATUS_NAPI;
        if (type == 2) {
            status |= STATUS_HETI;
            if (r[sismetno] == 4)
                status |= STATUS_MINDIG;
        }
        if (everyDay)
            status |= STATUS_ALLANDO;
        if (r[stimer] != 0)
            status |= STATUS_IDOZIT;
        r[sstatus] = static_cast<unsigned char>(status);
    }

    r[sfut] = static_cast<unsigned char>((r[skapcs] * 16 + r[sismetno]) & 0xFF);
    r[scrc] = crc_keszit(r);
}
