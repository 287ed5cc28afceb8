// What counts as saved: the programs are unsaved when they differ in any
// byte from what this run last saved to ora.dat or loaded from it.
#include <gtest/gtest.h>

#include "data/record.h"
#include "data/saved_programs.h"
#include "program_records.h"

TEST(SavedPrograms, UnsavedMeansAnyByteOtherThanTheFileWasLastKnownToHold)
{
    SlotTable t = emptySlotTable();
    rememberSavedPrograms(slotRows(t));
    EXPECT_FALSE(programsUnsaved(slotRows(t)));
    t[2] = example3();
    EXPECT_TRUE(programsUnsaved(slotRows(t)));
    rememberSavedPrograms(slotRows(t));   // saved
    EXPECT_FALSE(programsUnsaved(slotRows(t)));
    t[40][rec::scrc] ^= 0x80;         // one bit of the controller bytes
    EXPECT_TRUE(programsUnsaved(slotRows(t)));

    // A load takes the accepted slots; a damaged one keeps its edit unsaved.
    SlotTable file = emptySlotTable();
    rememberSavedPrograms(slotRows(file));
    SlotTable memory = file;
    memory[6] = example7();
    memory[19] = example20();
    rememberSavedSlot(19, memory[19].data());
    EXPECT_TRUE(programsUnsaved(slotRows(memory)));
    rememberSavedSlot(6, memory[6].data());
    EXPECT_FALSE(programsUnsaved(slotRows(memory)));
    rememberSavedSlot(programCount, example3().data());   // out of range: ignored
    rememberSavedSlot(-1, example3().data());
    EXPECT_FALSE(programsUnsaved(slotRows(memory)));
}
