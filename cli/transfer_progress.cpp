/*
 * Translates the slot reports of an exchange into progress lines and keeps what the final message
 * needs. slot must come before the states of that slot, since slotState uses the number it stored.
 */
#include "transfer_progress.h"

TransferProgress::TransferProgress(std::string_view title, int firstNumber)
    : progress(title, 50), firstNumber(firstNumber)
{
}

void TransferProgress::slot(int number)
{
    // Sending reports 0-49 with firstNumber 0 and reading 1-50 with firstNumber 1; both become
    // 1-50.
    currentSlot = number - firstNumber + 1;
}

void TransferProgress::slotEmptied()
{
    // Before the first slot currentSlot is 0, which would index in front of the array.
    if (currentSlot >= 1 && currentSlot <= 50)
        emptiedSlots[currentSlot - 1] = true;
}

void TransferProgress::slotState(SlotState a)
{
    state = a;
    // The words of the progress window's slot line.
    switch (a) {
    case SlotState::reading: progress.working(currentSlot, "olvasás"); break;
    case SlotState::writing: progress.working(currentSlot, "Beírás...."); break;
    case SlotState::checking: progress.working(currentSlot, "Ellenőrzés"); break;
    // A note, not an outcome: the slot may be asked for again, so the bar must not move.
    case SlotState::damaged: progress.note(currentSlot, "Hibás !!"); break;
    case SlotState::ok: progress.done(currentSlot, "OK"); break;
    case SlotState::taken: progress.done(currentSlot, "Rendben"); break;
    case SlotState::done: progress.done(currentSlot, "Rendben..."); break;
    // A failed slot is finished as well, so the bar moves on; the flag keeps it for the list in
    // the final message.
    case SlotState::failed:
        if (currentSlot >= 1 && currentSlot <= 50)
            unacknowledgedSlots[currentSlot - 1] = true;
        progress.done(currentSlot, "Hiba !!");
        break;
    }
}
