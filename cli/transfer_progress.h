#ifndef CLI_TRANSFER_PROGRESS_H
#define CLI_TRANSFER_PROGRESS_H

#include <string_view>

#include "link/program_transfer.h"
#include "progress.h"

// What the program exchanges report of each slot, shown as the progress of
// the command, and remembered for its final word.
class AtvitelHaladas : public TransferDisplay {
public:
    // szamtol: the first number the exchange reports, 0 (send, SEEPROM: slot
    // indices) or 1 (read: slot numbers); shown are slot numbers 1-50.
    AtvitelHaladas(std::string_view cim, int szamtol);

    void slot(int szam) override;
    void slotState(SlotState a) override;

    void vege() { h_.vege(); }
    // The slot (1-50) being worked on when the exchange ended, 0 before any.
    int utolso() const { return sorszam_; }
    // Send: the slots whose frame the controller did not acknowledge.
    const bool *nyugtazatlan() const { return nyugtazatlan_; }

private:
    Haladas h_;
    int szamtol_;
    int sorszam_ = 0;
    bool nyugtazatlan_[50] = {};
};

#endif
