#ifndef LINK_SLOT_REPLY_H
#define LINK_SLOT_REPLY_H

// Reading one slot back: the request byte, then the controller's eight bytes
// (the record's bytes 10-17), from which bytes 1-9 are rebuilt.

// The request for slot number n (1-50): 0x80 .. 0xB1.
inline int slotRequest(int n)
{
    return 0x7F + n;
}

inline constexpr int slotReplyLength = 8;

enum class SlotResult {
    ok,          // the record is in buffer
    emptied,     // sound reply, implausible program: buffer holds an empty slot
    damaged,     // damaged reply: ask again
};

// Slot n's record from the eight receive results of its reply, in the
// 18-byte buffer. A result that is not a byte, or a wrong checksum, makes the
// reply damaged.
SlotResult recordFromReply(unsigned char *buffer, int n, const int *results);

// The steps of recordFromReply, on a record whose bytes 10-17 are the reply.
// Bytes 1-9 from bytes 10-16: days, hours and minutes from the start and end
// minutes, count and outputs, repeat type; a timed program gets its seconds
// back into bits 2-7 of byte 7, as the editor keeps them.
void rebuildRecord(unsigned char *record);
// False for days above 10, hours above 24, minutes above 60, a count above 7.
bool recordPlausible(const unsigned char *record);

#endif
