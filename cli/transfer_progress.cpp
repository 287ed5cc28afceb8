#include "transfer_progress.h"

AtvitelHaladas::AtvitelHaladas(std::string_view cim, int szamtol) : h_(cim, 50), szamtol_(szamtol) {}

void AtvitelHaladas::slot(int szam)
{
    sorszam_ = szam - szamtol_ + 1;
}

void AtvitelHaladas::allapot(slot_allapot a)
{
    // The words of the progress window's slot line.
    switch (a) {
    case slot_allapot::olvasas: h_.folyamatban(sorszam_, "olvasás"); break;
    case slot_allapot::beiras: h_.folyamatban(sorszam_, "Beírás...."); break;
    case slot_allapot::ellenorzes: h_.folyamatban(sorszam_, "Ellenőrzés"); break;
    case slot_allapot::hibas: h_.esemeny(sorszam_, "Hibás !!"); break;
    case slot_allapot::ok: h_.kesz(sorszam_, "OK"); break;
    case slot_allapot::rendben: h_.kesz(sorszam_, "Rendben"); break;
    case slot_allapot::kesz: h_.kesz(sorszam_, "Rendben..."); break;
    case slot_allapot::hiba:
        if (sorszam_ >= 1 && sorszam_ <= 50)
            nyugtazatlan_[sorszam_ - 1] = true;
        h_.kesz(sorszam_, "Hiba !!");
        break;
    }
}
