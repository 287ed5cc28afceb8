#include "transfer_progress.h"

AtvitelHaladas::AtvitelHaladas(std::string_view cim, int szamtol) : h_(cim, 50), szamtol_(szamtol) {}

void AtvitelHaladas::slot(int szam)
{
    sorszam_ = szam - szamtol_ + 1;
}

void AtvitelHaladas::slotState(SlotState a)
{
    // The words of the progress window's slot line.
    switch (a) {
    case SlotState::reading: h_.folyamatban(sorszam_, "olvasás"); break;
    case SlotState::writing: h_.folyamatban(sorszam_, "Beírás...."); break;
    case SlotState::checking: h_.folyamatban(sorszam_, "Ellenőrzés"); break;
    case SlotState::damaged: h_.esemeny(sorszam_, "Hibás !!"); break;
    case SlotState::ok: h_.kesz(sorszam_, "OK"); break;
    case SlotState::taken: h_.kesz(sorszam_, "Rendben"); break;
    case SlotState::done: h_.kesz(sorszam_, "Rendben..."); break;
    case SlotState::failed:
        if (sorszam_ >= 1 && sorszam_ <= 50)
            nyugtazatlan_[sorszam_ - 1] = true;
        h_.kesz(sorszam_, "Hiba !!");
        break;
    }
}
