#ifndef CLI_TRANSFER_PROGRESS_H
#define CLI_TRANSFER_PROGRESS_H

#include <string_view>

#include "link/program_transfer.h"
#include "progress.h"

// What the program exchanges report of each slot, shown as the progress of
// the command, and remembered for its final word.
class TransferProgress : public TransferDisplay {
public:
    // firstNumber: the first number the exchange reports, 0 (send, SEEPROM: slot
    // indices) or 1 (read: slot numbers); shown are slot numbers 1-50.
    TransferProgress(std::string_view title, int firstNumber);

    void slot(int number) override;
    void slotState(SlotState a) override;
    void slotEmptied() override;

    void end() { progress.end(); }
    // The slot (1-50) being worked on when the exchange ended, 0 before any.
    int last() const { return currentSlot; }
    // Send: the slots whose frame the controller did not acknowledge.
    const bool *unacknowledged() const { return unacknowledgedSlots; }
    // Read: the slots taken as empty for their implausible data.
    const bool *emptied() const { return emptiedSlots; }
    // What the last slot got to: for SEEPROM, which answer was missing.
    SlotState lastState() const { return state; }

private:
    Progress progress;
    int firstNumber;
    int currentSlot = 0;
    bool unacknowledgedSlots[50] = {};
    bool emptiedSlots[50] = {};
    SlotState state = SlotState::reading;
};

#endif
