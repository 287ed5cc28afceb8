#define Uses_MsgBox
#include <tvision/tv.h>

#include <cstdio>
#include <string>

#include "data/master_table.h"
#include "link/clock_box.h"
#include "link/clock_transfer.h"
#include "link/line_error.h"
#include "link/pc_time.h"
#include "link/program_transfer.h"
#include "link/serial_port.h"
#include "link/ui/info_view.h"
#include "link/ui/mikro_dialog.h"
#include "platform/cp852_literal.h"
#include "platform/keyboard.h"

// The controller dialog's operations, and what they show: message boxes
// for the clock, the progress window for the programs. The exchanges
// themselves are the core's (clock_transfer, program_transfer).

namespace {

// Takes one key, both halves of an extended one.
void billentyuEldob()
{
    if (dos::getch() == 0)
        dos::getch();
}

void hibaDoboz(const char *szoveg)
{
    messageBox(szoveg, mfError | mfOKButton);
}

const char *const letoltesiHiba = "\x03 Hiba a letöltés közben !!!"_cp;

// ---- clock --------------------------------------------------------------

// The boxes of a synchronisation that did not come about; false when it did.
bool oraSyncHiba(ora_eredmeny e)
{
    switch (e) {
    case ora_eredmeny::megallitva:
        hibaDoboz("\x03 Kezelői leállítás !!!"_cp);
        return true;
    case ora_eredmeny::idotullepes:
        // Nothing was sent on a line that could not be used: why, in place of the time-out.
        if (rs_unusable()) {
            rs_take_failure();
            tellLineError();
            return true;
        }
        hibaDoboz("\x03 Timeout!\n\x03 Ellenőrizze a helyes öszzeköttetést!"_cp);
        return true;
    default:
        return false;
    }
}

const char *const atviteliHiba = "\x03Hiba történt az adatátvitel során "_cp;

// ---- progress window ----------------------------------------------------

enum class muvelet { kuldes, olvasas, seeprom };

// The progress window of the dialog's transfer, in the dialog's colours 1, 2
// and 3.
class Ablak : public atvitel_kijelzo {
public:
    explicit Ablak(mikroDialog &d) : dialog(d), w(openInfoView()) { dialog.infoView = w; }
    ~Ablak() override
    {
        dialog.infoView = nullptr;
        closeInfoView(w);
    }
    Ablak(const Ablak &) = delete;
    Ablak &operator=(const Ablak &) = delete;

    void kiir(int x, int y, int szinszam, const char *szoveg)
    {
        w->kiir(x, y, dialog.getColor(ushort(szinszam)), szoveg);
    }
    void cls() { w->cls(); }

    // The window says why the exchange could not go on and stays until a key.
    void kapcsolatHiba(bool kezelo)
    {
        if (kezelo) {
            billentyuEldob();
            kiir(26, 2, 2, "Felhasználói megállítás"_cp);
        } else if (rs_unusable()) {
            rs_take_failure();
            lineError();
        } else {
            kiir(27, 2, 2, "Timeout !!!");
            kiir(6, 3, 2, "Ellenőrizze a helyes öszzeköttetést!"_cp);
        }
        billentyuEldob();
    }

    void slot(int szam) override
    {
        kiir(10, 3, 2, "     program");
        char s[16];
        std::snprintf(s, sizeof s, "% 2d.", szam);
        kiir(10, 3, 1, s);
    }

    void allapot(slot_allapot a) override
    {
        switch (a) {
        case slot_allapot::olvasas: kiir(24, 3, 2, "olvasás "_cp); break;
        case slot_allapot::ok: kiir(24, 3, 2, "OK     "); break;
        case slot_allapot::hiba: kiir(24, 3, 2, "Hiba !!"); break;
        case slot_allapot::hibas: kiir(24, 3, 2, "Hibás !!"_cp); break;
        case slot_allapot::rendben: kiir(24, 3, 2, "Rendben "); break;
        case slot_allapot::beiras: kiir(24, 3, 3, "Beírás...."_cp); break;
        case slot_allapot::ellenorzes: kiir(24, 3, 2, "Ellenőrzés"_cp); break;
        case slot_allapot::kesz: kiir(24, 3, 2, "Rendben..."); break;
        }
    }

private:
    // A line that could not be used: the port and its device, then why,
    // each line centred in the 48 columns inside the frame.
    void lineError()
    {
        const int inside = 48;
        cls();
        std::string port = "COM" + std::to_string((RS_port >= 0 && RS_port < 4 ? RS_port : 1) + 1) + ": ";
        std::string device = rs_error().device;
        const std::size_t room = inside - 2 - port.size();
        if (device.size() > room)
            device = "..." + device.substr(device.size() - (room - 3));
        const LineErrorReason r = lineErrorReason(rs_error());
        const std::string rows[3] = {port + device, r.line[0], r.lines > 1 ? r.line[1] : ""};
        for (int y = 0; y < 3; ++y) {
            const int len = int(rows[y].size());
            kiir(1 + (len < inside ? (inside - len) / 2 : 0), y + 1, 2, rows[y].c_str());
        }
    }

    mikroDialog &dialog;
    TInfoView *w;
};

// Opens the connection in the window: true with the operation's title on it,
// false once the operator has seen why it failed.
bool kapcsolat(Ablak &a, muvelet m)
{
    if (m != muvelet::seeprom)
        a.kiir(6, 2, 1, "Kapcsolat felvétel..."_cp);
    const int s = kapcsolat_felvetel();
    if (s != 0) {
        a.kapcsolatHiba(s == COM_USER_BREAK);
        return false;
    }
    a.kiir(27, 2, 2, "Rendben");
    a.cls();
    switch (m) {
    case muvelet::kuldes: a.kiir(18, 1, 2, "Program átküldés."_cp); break;
    case muvelet::olvasas: a.kiir(18, 1, 2, "Program olvasás."_cp); break;
    case muvelet::seeprom: a.kiir(12, 1, 2, "Program beírás SEEPROM-ba."_cp); break;
    }
    return true;
}

} // namespace

int mikroDialog::read_date()
{
    const ora_eredmeny e = ora_olvasas(puffer);
    if (oraSyncHiba(e))
        return -1;
    if (e != ora_eredmeny::rendben) {
        hibaDoboz(atviteliHiba);
        return -1;
    }
    messageBox(ora_szoveg(puffer).c_str(), mfConfirmation | mfOKButton);
    return 0;
}

int mikroDialog::write_date()
{
    const ora_eredmeny e = ora_beallitas(puffer, pc_ideje());
    if (oraSyncHiba(e))
        return -1;
    if (e == ora_eredmeny::rendben)
        messageBox("\x03" "Beállítási adatok feltöltve"_cp, mfConfirmation | mfOKButton);
    else
        hibaDoboz(atviteliHiba);
    return 0;
}

int mikroDialog::write_prog()
{
    if (messageBox("\x03" "A mikrógép beállítási adatai\n"
                   "\x03" "az adatátküldés miatt elvesznek.\n"
                   "\x03" "Folytassam ?"_cp,
                   mfConfirmation | mfOKButton | mfCancelButton) == cmCancel)
        return -1;

    Ablak a(*this);
    if (!kapcsolat(a, muvelet::kuldes))
        return -1;
    switch (programok_kuldese(TDp, puffer, a)) {
    case atvitel_vege::kesz:
        init_read = 1;
        return 0;
    case atvitel_vege::nyugta_hianyzott:
        hibaDoboz(letoltesiHiba);
        init_read = 1;
        return 0;
    case atvitel_vege::vonal_elveszett:
        a.kapcsolatHiba(false);
        return -1;
    case atvitel_vege::megallitva:
        // The stop is the operator's: the key is theirs, not the dialog's.
        billentyuEldob();
        hibaDoboz(letoltesiHiba);
        return -1;
    default:
        hibaDoboz(letoltesiHiba);
        return -1;
    }
}

int mikroDialog::read_prog()
{
    if (dos::kbhit())
        billentyuEldob();

    Ablak a(*this);
    if (!kapcsolat(a, muvelet::olvasas))
        return -1;
    switch (programok_olvasasa(TDp, puffer, a)) {
    case atvitel_vege::kesz:
        return 0;
    case atvitel_vege::megallitva:
        a.kapcsolatHiba(true);
        return -1;
    case atvitel_vege::vonal_elveszett:
        a.kapcsolatHiba(false);
        return -1;
    default:
        hibaDoboz(letoltesiHiba);
        return -1;
    }
}

int mikroDialog::write_seeprom()
{
    if (messageBox("A SEEPROM-ban lévő adatok törlődnek\n"
                   "\x03" "Folytassam ?"_cp,
                   mfInformation | mfOKButton | mfCancelButton) == cmCancel)
        return -1;
    if (dos::kbhit())
        billentyuEldob();

    Ablak a(*this);
    if (!kapcsolat(a, muvelet::seeprom))
        return -1;
    switch (seeprom_iras(puffer, a)) {
    case atvitel_vege::kesz:
        return 0;
    case atvitel_vege::vonal_elveszett:
        a.kapcsolatHiba(false);
        return -1;
    default:
        hibaDoboz(letoltesiHiba);
        return -1;
    }
}
