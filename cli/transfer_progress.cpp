#include "transfer_progress.h"

TransferProgress::TransferProgress(std::string_view title, int firstNumber)
    : progress_(title, 50), firstNumber_(firstNumber)
{
}

void TransferProgress::slot(int number)
{
    slot_ = number - firstNumber_ + 1;
}

void TransferProgress::slotState(SlotState a)
{
    // The words of the progress window's slot line.
    switch (a) {
    case SlotState::reading: progress_.working(slot_, "olvasás"); break;
    case SlotState::writing: progress_.working(slot_, "Beírás...."); break;
    case SlotState::checking: progress_.working(slot_, "Ellenőrzés"); break;
    case SlotState::damaged: progress_.note(slot_, "Hibás !!"); break;
    case SlotState::ok: progress_.done(slot_, "OK"); break;
    case SlotState::taken: progress_.done(slot_, "Rendben"); break;
    case SlotState::done: progress_.done(slot_, "Rendben..."); break;
    case SlotState::failed:
        if (slot_ >= 1 && slot_ <= 50)
            unacknowledged_[slot_ - 1] = true;
        progress_.done(slot_, "Hiba !!");
        break;
    }
}
