/*
 * Turns the answer to a slot read into a complete record in the caller's buffer. recordFromReply
 * lays the received bytes behind a cleared header and checks them; only then does rebuildRecord
 * derive the day, time and repeat fields, which recordPlausible tests. A record failing that test
 * is replaced by an empty slot.
 */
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
void dayHourMinute(unsigned char *to, const unsigned char *word)
{
    // The word is high byte first: 1510 gives 1, 1 and 10. From 0x8000 up it is negative: 0xFFFF
    // is -1 and gives a minute byte of 255, which recordPlausible refuses.
    const int minutes = static_cast<std::int16_t>(static_cast<std::uint16_t>(word[0] << 8 | word[1]));
    const int rest = minutes % 1440;
    to[0] = static_cast<unsigned char>(minutes / 1440);
    to[1] = static_cast<unsigned char>(rest / 60);
    to[2] = static_cast<unsigned char>(rest % 60);
}

} // namespace

void rebuildRecord(unsigned char *r)
{
    const unsigned status = r[sstatus];
    for (int i = sbenap; i <= skapcs; ++i)
        r[i] = 0;
    if (status == 0) {
        r[sbenap] = 8;
    } else {
        dayHourMinute(r + sbenap, r + sstart);
        dayHourMinute(r + skinap, r + send);
        r[sismetno] = r[sfut] & 0x0F;
        r[skapcs] = static_cast<unsigned char>(r[sfut] >> 4);
        // Has to follow the two conversions, which would otherwise overwrite the 7.
        if (status & STATUS_ALLANDO)
            r[sbenap] = r[skinap] = 7;
    }
    unsigned repeat = 0;
    if (status & STATUS_NAPI)
        repeat += 1;
    if (status & STATUS_HETI)
        repeat += 2;
    // With both flags set and a timer of 5 the sum is 1 + 2 + 20 = 23.
    if (status & STATUS_IDOZIT)
        repeat += unsigned(r[stimer]) * 4;
    r[sismet] = static_cast<unsigned char>(repeat);
}

bool recordPlausible(const unsigned char *r)
{
    return r[sbenap] <= 10 && r[sbeora] <= 24 && r[sbeperc] <= 60 && r[skinap] <= 10
        && r[skiora] <= 24 && r[skiperc] <= 60 && r[sismetno] <= 7;
}

SlotResult recordFromReply(unsigned char *buffer, int n, const int *results)
{
    for (int i = 0; i < sstart; ++i)
        buffer[i] = 0;
    buffer[sno] = static_cast<unsigned char>(n);
    bool allBytes = true;
    for (int i = 0; i < slotReplyLength; ++i) {
        // The cast below would store -1 as 255, so only this flag tells a failed read from a real
        // byte.
        if (results[i] < 0 || results[i] > 0xFF)
            allBytes = false;
        buffer[sstart + i] = static_cast<unsigned char>(results[i]);
    }
    if (!allBytes || !crc_vizsgal(buffer))
        return SlotResult::damaged;

    rebuildRecord(buffer);
    if (recordPlausible(buffer))
        return SlotResult::ok;
    emptySlotRecord(buffer, n);
    crc(buffer);
    return SlotResult::emptied;
}
