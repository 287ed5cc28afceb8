#define Uses_TDialog
#define Uses_TButton
#define Uses_TInputLine
#define Uses_TLabel
#define Uses_TStaticText
#define Uses_TProgram
#define Uses_TDeskTop
#include <tvision/tv.h>

#include <cstdio>
#include <cstring>

#include "data/captions.h"
#include "data/derive.h"
#include "data/formcmds.h"
#include "data/record.h"
#include "editor/edit_dialog.h"
#include "editor/edit_record.h"
#include "editor/editor_state.h"
#include "platform/cp852_literal.h"

using namespace rec;

namespace {

// A text printed into 8 blanks; its first 7 bytes go to the data record.
template <class... A>
void szoveg_be(int eltolas, const char *formatum, A... args)
{
    char buf[9] = "        ";
    std::snprintf(buf, 8, formatum, args...);
    std::memcpy(DataPuffer + eltolas, buf, 7);
}

// n copies of one line character, for the dividers.
struct Vonal {
    char szoveg[64];
    Vonal(char c, int n)
    {
        std::memset(szoveg, c, size_t(n));
        szoveg[n] = '\0';
    }
};

template <class V> V *be(TEditDialog *d, V *v)
{
    d->insert(v);
    return v;
}

template <class V> V *rejtve(TEditDialog *d, V *v)
{
    v->hide();
    d->insert(v);
    return v;
}

void hivatkozasok_torlese()
{
    benap = kinap = ismettip = ismetszam = kapcs1 = kapcs2 = kapcs3 = nullptr;
    editok = editorig = editcancel = nullptr;
    beido = kiido = idozit = nullptr;
    ltext1 = ltext2 = ltext3 = nullptr;
    stext1 = stext2 = nullptr;
    vpuff = nullptr;
}

} // namespace

bool editRecord()
{
    unsigned char *r = EditData;

    std::memset(DataPuffer, ' ', 21);
    szoveg_be(14, "% d", int(r[stimer]));
    szoveg_be(0, "%2d:%02d", int(r[sbeora]), int(r[sbeperc]));
    szoveg_be(7, "%2d:%02d", int(r[skiora]), int(r[skiperc]));

    TEditDialog *d = new TEditDialog(TRect(0, 0, 61, 21), "Szerkesztés"_cp);
    d->options |= ofCentered;
    d->flags = 0;

    be(d, new TStaticText(TRect(30, 1, 31, 7), Vonal('\xB3', 7).szoveg));
    be(d, new TStaticText(TRect(1, 1, 59, 2), "────────┤Bekapcsolás├────────┬───────┤Kikapcsolás├─────────"_cp));
    Vonal alsoVonal('\xC4', 59);
    alsoVonal.szoveg[29] = '\xC1';
    be(d, new TStaticText(TRect(1, 7, 60, 8), alsoVonal.szoveg));
    be(d, new TStaticText(TRect(1, 9, 60, 12), Vonal('\xC4', 59).szoveg));
    be(d, new TStaticText(TRect(1, 13, 60, 14), Vonal('\xC4', 59).szoveg));
    be(d, new TStaticText(TRect(1, 17, 60, 18), Vonal('\xC4', 59).szoveg));

    benap = be(d, new TButton(TRect(7, 3, 21, 5), dayCaption(r[sbenap]), cmBenap, bfNormal));
    be(d, new TLabel(TRect(2, 2, 20, 3), "~B~ekapcsolási nap:"_cp, benap));
    beido = be(d, new TInputLine(TRect(11, 6, 19, 7), 7));
    beido->blockCursor();
    be(d, new TLabel(TRect(2, 5, 20, 6), "Bekapcsolási idô:"_cp, beido));
    kinap = be(d, new TButton(TRect(38, 3, 52, 5), dayCaption(r[skinap]), cmKinap, bfNormal));
    be(d, new TLabel(TRect(33, 2, 51, 3), "~K~ikapcsolási nap:"_cp, kinap));
    kiido = be(d, new TInputLine(TRect(41, 6, 49, 7), 7));
    kiido->blockCursor();
    be(d, new TLabel(TRect(33, 5, 51, 6), "Kikapcsolási idô:"_cp, kiido));

    idozit = new TInputLine(TRect(30, 8, 35, 9), 4);
    idozit->blockCursor();
    idozit->options = ofFirstClick;
    rejtve(d, idozit);
    ltext1 = rejtve(d, new TLabel(TRect(19, 8, 29, 9), "Idôzítés:"_cp, idozit));
    stext1 = rejtve(d, new TStaticText(TRect(35, 8, 48, 9), " mp-ig"));
    stext2 = rejtve(d, new TStaticText(TRect(1, 10, 60, 11), "\x03" "Ismétlés"_cp));
    ismettip = rejtve(d, new TButton(TRect(9, 11, 22, 13), ismetles[r[sismet] & 3], cmIsmet, bfNormal));
    ltext2 = rejtve(d, new TLabel(TRect(1, 11, 9, 12), "~T~ipusa:", ismettip));
    ismetszam = rejtve(d, new TButton(TRect(39, 11, 51, 13), repeatCountCaption(r[sismetno]), cmIsmetNo, bfNormal));
    ltext3 = rejtve(d, new TLabel(TRect(32, 11, 39, 12), "~S~záma:"_cp, ismetszam));

    be(d, new TStaticText(TRect(1, 14, 60, 15), "\x03" "Program kapcsolók"_cp));
    kapcs1 = be(d, new TButton(TRect(14, 15, 20, 17), beki[r[skapcs] & 1], cmKapcs1, bfNormal));
    be(d, new TLabel(TRect(2, 15, 15, 16), "~1~. Kapcsoló:"_cp, kapcs1));
    kapcs2 = be(d, new TButton(TRect(34, 15, 40, 17), beki[(r[skapcs] >> 1) & 1], cmKapcs2, bfNormal));
    be(d, new TLabel(TRect(22, 15, 35, 16), "~2~. Kapcsoló:"_cp, kapcs2));
    kapcs3 = be(d, new TButton(TRect(54, 15, 60, 17), beki[(r[skapcs] >> 2) & 1], cmKapcs3, bfNormal));
    be(d, new TLabel(TRect(42, 15, 55, 16), "~3~. Kapcsoló:"_cp, kapcs3));
    editok = be(d, new TButton(TRect(3, 18, 17, 20), "~R~endben", cmEditOk, bfNormal));
    editorig = be(d, new TButton(TRect(23, 18, 37, 20), "~E~redeti", cmEditOrig, bfNormal));
    editcancel = be(d, new TButton(TRect(43, 18, 57, 20), "~V~issza", cmEditCancel, bfNormal));

    d->selectNext(False);
    d->setData(DataPuffer);

    // Only an empty slot copies the switch-on time over the switch-off time
    // at opening; a flag left over from an earlier dialog must not change a
    // stored program.
    first_start = r[sbenap] == 8 ? 1 : 0;
    d->orakezel();

    const int tipus = r[sismet] & 3;
    if (tipus == 2 && r[sismetno] == 4)
        d->fr(ismetszam, ismnum[7]);
    d->ismetles_elore();
    if (r[sbenap] == 7)
        d->ismetles_rejtes();
    if (tipus == 0)
        d->fr(ismetszam, ismetles[3]);
    if (r[sbenap] == 8) {
        beido->options &= ~ofSelectable;
        kiido->options &= ~ofSelectable;
        d->fr(benap, nap[8]);
        d->fr(kinap, nap[8]);
        d->fr(ismettip, ismetles[3]);
        d->fr(ismetszam, ismnum[0]);
        d->fr(kapcs1, beki[2]);
        d->fr(kapcs2, beki[2]);
        d->fr(kapcs3, beki[2]);
    }

    const bool confirmed = TProgram::deskTop->execView(d) == cmEditOk;
    if (confirmed)
        deriveControllerBytes(EditData);
    TObject::destroy(d);
    hivatkozasok_torlese();
    return confirmed;
}
