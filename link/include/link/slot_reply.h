#ifndef LINK_SLOT_REPLY_H
#define LINK_SLOT_REPLY_H

// Reading one slot back: the request byte, then the controller's eight bytes
// (the record's bytes 10-17), from which bytes 1-9 are rebuilt.

// The request for slot number n (1-50): 0x80 .. 0xB1.
inline int slot_keres(int n)
{
    return 0x7F + n;
}

inline constexpr int SLOT_VALASZ_HOSSZ = 8;

enum class slot_eredmeny {
    rendben,     // the record is in puffer
    ures_lett,   // sound reply, implausible program: puffer holds an empty slot
    hibas,       // damaged reply: ask again
};

// Slot n's record from the eight receive results of its reply, in the
// 18-byte puffer. A result that is not a byte, or a wrong checksum, makes the
// reply damaged.
slot_eredmeny slot_rekord(unsigned char *puffer, int n, const int *eredmeny);

// The steps of slot_rekord, on a record whose bytes 10-17 are the reply.
// Bytes 1-9 from bytes 10-16: days, hours and minutes from the start and end
// minutes, count and outputs, repeat type; a timed program gets its seconds
// back into bits 2-7 of byte 7, as the editor keeps them.
void rekord_visszaepit(unsigned char *rekord);
// False for days above 10, hours above 24, minutes above 60, a count above 7.
bool rekord_elfogadhato(const unsigned char *rekord);

#endif
