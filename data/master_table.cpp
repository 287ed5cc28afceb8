#include "data/master_table.h"

#include "data/empty_slot.h"

unsigned char SerData[programCount][recordLength];
constinit unsigned char *TDp = &SerData[0][0];
int init_read = 0;

void fillEmptySlots()
{
    for (int i = 0; i < programCount; ++i)
        emptySlotRecord(SerData[i], i + 1);
}

namespace {

// The table holds the 50 empty slots before anything reads it: a send or a
// list opened on a path that never built the defaults must not see zeros.
[[maybe_unused]] const bool filledAtStart = (fillEmptySlots(), true);

} // namespace
