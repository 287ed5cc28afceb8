#ifndef DATA_EMPTY_SLOT_H
#define DATA_EMPTY_SLOT_H

// Fills the 18-byte record with the default record of an empty slot: the slot
// number, day 8 (empty), repeat count 1, every other byte 0. Its checksum
// byte 0 is already right.
void emptySlotRecord(unsigned char *record, int slot);

#endif
