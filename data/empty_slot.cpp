/*
 * Zeroes the whole record, then sets the three bytes that have a default of their own.
 */
#include "data/empty_slot.h"

#include "data/record.h"

using namespace rec;

void emptySlotRecord(unsigned char *record, int slot)
{
    for (int i = 0; i < recordLength; ++i)
        record[i] = 0;
    record[rec::sno] = static_cast<unsigned char>(slot);
    record[rec::sbenap] = 8;
    record[rec::sismetno] = 1;
}
