#define Uses_TDialog
#define Uses_TInputLine
#define Uses_MsgBox
#include <tvision/tv.h>

#include "editor/edit_dialog.h"

#include <cctype>
#include <cstdio>

#include "data/error_texts.h"
#include "data/record.h"
#include "editor/editor_state.h"

using namespace rec;

namespace {

struct Ido {
    int ora = 0, perc = 0;
    bool van_ora = false, van_perc = false;
};

// One number as %d reads it: blanks skipped, a sign, at least one digit. The
// fields hold at most six characters, so no number can overflow.
bool szam(const char *&p, int &v)
{
    const char *q = p;
    while (std::isspace(static_cast<unsigned char>(*q)))
        ++q;
    const bool negativ = *q == '-';
    if (*q == '-' || *q == '+')
        ++q;
    if (!std::isdigit(static_cast<unsigned char>(*q)))
        return false;
    v = 0;
    while (std::isdigit(static_cast<unsigned char>(*q)))
        v = v * 10 + (*q++ - '0');
    if (negativ)
        v = -v;
    p = q;
    return true;
}

// "hour:minute" as "%d:%d" reads it, text after it ignored; a number the
// text does not hold is missing, the minute also when the hour is.
Ido beolvas(TInputLine *mezo)
{
    char szoveg[16] = {};
    mezo->getData(szoveg);
    Ido t;
    const char *p = szoveg;
    t.van_ora = szam(p, t.ora);
    while (!t.van_ora && *p && *p != ':')
        ++p;   // no hour: the minutes may still follow the colon
    if (*p == ':') {
        ++p;
        t.van_perc = szam(p, t.perc);
    }
    return t;
}

// A missing number is as wrong as one out of range.
bool rossz_ora(const Ido &t)
{
    return !t.van_ora || t.ora < 0 || t.ora > 23;
}

bool rossz_perc(const Ido &t)
{
    return !t.van_perc || t.perc < 0 || t.perc > 59;
}

void ido_szovege(TInputLine *mezo, int ora, int perc)
{
    char buf[8] = "       ";
    std::snprintf(buf, sizeof buf, "%2d:%02d", ora & 0xFF, perc & 0xFF);
    mezo->setData(buf);
}

} // namespace

void TEditDialog::orakezel()
{
    const Ido be = beolvas(beido);
    const Ido ki = beolvas(kiido);
    int hiba = 0;
    if (rossz_ora(be) || rossz_ora(ki))
        hiba = 1;
    if (rossz_perc(be) || rossz_perc(ki))
        hiba = 2;   // one message per check: the minute's wins
    if (hiba) {
        messageBox(errortext[hiba - 1], mfError | mfOKButton);
        adatbe = 0;
        return;
    }
    adatbe = 1;

    unsigned char *r = EditData;
    if (current == kiido) {
        r[sbeora] = static_cast<unsigned char>(be.ora);
        r[sbeperc] = static_cast<unsigned char>(be.perc);
        r[skiora] = static_cast<unsigned char>(ki.ora);
        r[skiperc] = static_cast<unsigned char>(ki.perc);
    } else {
        int kiora = ki.ora, kiperc = ki.perc;
        if (first_start == 1) {
            r[sbeora] = r[skiora] = static_cast<unsigned char>(be.ora);
            r[sbeperc] = r[skiperc] = static_cast<unsigned char>(be.perc);
            kiora = be.ora;
            kiperc = be.perc;
            first_start = 0;
        }
        ido_szovege(kiido, kiora, kiperc);
    }

    if (r[sbenap] == r[skinap] && r[sbeora] == r[skiora] && r[sbeperc] == r[skiperc])
        idozites_elore();
    else
        idozites_rejtes();
}

int TEditDialog::idozites()
{
    char szoveg[16] = {};
    idozit->getData(szoveg);
    const char *p = szoveg;
    int mp = 0;
    if (!szam(p, mp) || mp < 1 || mp > 59) {
        messageBox(errortext[3], mfError | mfOKButton);
        return 2;
    }
    EditData[sismet] = static_cast<unsigned char>((EditData[sismet] & 3) + mp * 4);
    return 0;
}

int TEditDialog::proghossz()
{
    const unsigned char *r = EditData;
    const bool nem_korabban = r[sbeora] < r[skiora] || (r[sbeora] == r[skiora] && r[sbeperc] <= r[skiperc]);
    if (r[skinap] == r[sbenap] && nem_korabban)
        return 1;
    const int masnap = r[sbenap] == 6 ? 0 : r[sbenap] + 1;
    if (r[skinap] == masnap && !nem_korabban)
        return 1;
    return 0;
}
