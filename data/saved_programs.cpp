#include "data/saved_programs.h"

#include <cstring>

#include "data/empty_slot.h"

namespace {

unsigned char savedPrograms[programCount][recordLength];

[[maybe_unused]] const bool emptyAtStart = [] {
    for (int i = 0; i < programCount; ++i)
        emptySlotRecord(savedPrograms[i], i + 1);
    return true;
}();

} // namespace

void rememberSavedPrograms(const unsigned char records[programCount][recordLength])
{
    std::memcpy(savedPrograms, records, sizeof savedPrograms);
}

void rememberSavedSlot(int index, const unsigned char record[recordLength])
{
    if (index >= 0 && index < programCount)
        std::memcpy(savedPrograms[index], record, recordLength);
}

bool programsUnsaved(const unsigned char records[programCount][recordLength])
{
    return std::memcmp(savedPrograms, records, sizeof savedPrograms) != 0;
}
