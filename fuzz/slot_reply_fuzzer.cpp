// Rebuilding a slot from the controller's reply, on any reply: eight receive
// results (bytes, or the driver's "key waiting" and "timeout"), for any slot.
// A damaged reply is refused; a sound one gives a record with a right
// checksum, the reply's bytes and a program the editor can show; an
// implausible one gives the empty slot.
#include "fuzz_check.h"
#include "data/checksum.h"
#include "data/empty_slot.h"
#include "data/list_line.h"
#include "data/record.h"
#include "link/slot_reply.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 + slotReplyLength + 2)
        return 0;
    const int n = 1 + data[0] % programCount;
    // Bit i of the two last bytes: result i is no byte, 256 or 257.
    const unsigned notByte = data[1 + slotReplyLength], which = data[2 + slotReplyLength];
    int reply[slotReplyLength];
    bool allBytes = true;
    for (int i = 0; i < slotReplyLength; ++i) {
        reply[i] = data[1 + i];
        if (notByte >> i & 1) {
            reply[i] = 256 + int(which >> i & 1);
            allBytes = false;
        }
    }
    unsigned char r[recordLength];
    std::memset(r, 0xA5, sizeof r);
    const SlotResult e = recordFromReply(r, n, reply);
    if (!allBytes)
        FUZZ_CHECK(e == SlotResult::damaged);
    switch (e) {
    case SlotResult::damaged:
        return 0;
    case SlotResult::ok:
        FUZZ_CHECK(crc_vizsgal(r));
        FUZZ_CHECK(r[rec::sno] == n);
        FUZZ_CHECK(recordPlausible(r));
        for (int i = 0; i < slotReplyLength; ++i)
            FUZZ_CHECK(r[rec::sstart + i] == reply[i]);
        break;
    case SlotResult::emptied: {
        unsigned char empty[recordLength];
        emptySlotRecord(empty, n);
        FUZZ_CHECK(std::memcmp(r, empty, recordLength) == 0);
        FUZZ_CHECK(crc_vizsgal(r));
        break;
    }
    }
    char line[80];
    listLine(line, sizeof line, r);
    FUZZ_CHECK(std::memchr(line, 0, sizeof line) != nullptr);
    return 0;
}
