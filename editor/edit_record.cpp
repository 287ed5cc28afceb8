/*
 * Builds the edit dialog for the record in EditData, runs it modally and reports whether it was
 * confirmed. The three input fields are filled through DataPuffer, while button captions come
 * straight from the record. Once the controls exist, orakezel and the row functions of TEditDialog
 * bring the timing and repeat rows into view as needed, and an empty slot gets its placeholders.
 * The dialog edits EditData in place, so a cancelled run can leave changes there too; the
 * controller bytes are derived only after confirmation. The global control pointers are set only
 * for the dialog's lifetime.
 */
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
#include "commands/formcmds.h"
#include "data/record.h"
#include "editor/edit_dialog.h"
#include "editor/edit_record.h"
#include "editor/editor_state.h"
#include "codepage/cp852_literal.h"

using namespace rec;

namespace {

// A text printed into 8 blanks; its first 7 bytes go to the data record.
template <class... A>
void putText(int offset, const char *fmt, A... args)
{
    char buf[9] = "        ";
    // At most seven characters and a terminator are written. A short text such as " 7:05" brings
    // its terminator along in the seven copied bytes.
    std::snprintf(buf, 8, fmt, args...);
    std::memcpy(DataPuffer + offset, buf, 7);
}

// n copies of one line character, for the dividers.
struct Divider {
    // n may be at most 63, since the terminator goes to text[n].
    char text[64];
    Divider(char c, int n)
    {
        std::memset(text, c, size_t(n));
        text[n] = '\0';
    }
};

template <class V> V *insertView(TEditDialog *d, V *v)
{
    d->insert(v);
    return v;
}

template <class V> V *insertHidden(TEditDialog *d, V *v)
{
    // Hidden before insertion, so the view stays out of sight until a row function shows it.
    v->hide();
    d->insert(v);
    return v;
}

void forgetControls()
{
    // The dialog destroys its views along with itself, so these pointers would dangle afterwards.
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
    putText(14, "% d", int(r[stimer]));
    putText(0, "%2d:%02d", int(r[sbeora]), int(r[sbeperc]));
    putText(7, "%2d:%02d", int(r[skiora]), int(r[skiperc]));

    TEditDialog *d = new TEditDialog(TRect(0, 0, 61, 21), "Szerkesztés"_cp);
    d->options |= ofCentered;
    d->flags = 0;

    // TStaticText keeps its own copy of the text, so a temporary Divider is enough.
    insertView(d, new TStaticText(TRect(30, 1, 31, 7), Divider('\xB3', 7).text));
    insertView(d, new TStaticText(TRect(1, 1, 59, 2), "────────┤Bekapcsolás├────────┬───────┤Kikapcsolás├─────────"_cp));
    Divider lowerDivider('\xC4', 59);
    // Index 29 in a line starting at column 1 is column 30, where the vertical divider meets this
    // one.
    lowerDivider.text[29] = '\xC1';
    insertView(d, new TStaticText(TRect(1, 7, 60, 8), lowerDivider.text));
    insertView(d, new TStaticText(TRect(1, 9, 60, 12), Divider('\xC4', 59).text));
    insertView(d, new TStaticText(TRect(1, 13, 60, 14), Divider('\xC4', 59).text));
    insertView(d, new TStaticText(TRect(1, 17, 60, 18), Divider('\xC4', 59).text));

    benap = insertView(d, new TButton(TRect(7, 3, 21, 5), dayCaption(r[sbenap]), cmBenap, bfNormal));
    insertView(d, new TLabel(TRect(2, 2, 20, 3), "~B~ekapcsolási nap:"_cp, benap));
    beido = insertView(d, new TInputLine(TRect(11, 6, 19, 7), 7));
    beido->blockCursor();
    insertView(d, new TLabel(TRect(2, 5, 20, 6), "Bekapcsolási idô:"_cp, beido));
    kinap = insertView(d, new TButton(TRect(38, 3, 52, 5), dayCaption(r[skinap]), cmKinap, bfNormal));
    insertView(d, new TLabel(TRect(33, 2, 51, 3), "~K~ikapcsolási nap:"_cp, kinap));
    kiido = insertView(d, new TInputLine(TRect(41, 6, 49, 7), 7));
    kiido->blockCursor();
    insertView(d, new TLabel(TRect(33, 5, 51, 6), "Kikapcsolási idô:"_cp, kiido));

    idozit = new TInputLine(TRect(30, 8, 35, 9), 4);
    idozit->blockCursor();
    // Without ofSelectable the hidden field cannot take the focus; idozites_elore adds the option
    // when it shows the row.
    idozit->options = ofFirstClick;
    insertHidden(d, idozit);
    ltext1 = insertHidden(d, new TLabel(TRect(19, 8, 29, 9), "Idôzítés:"_cp, idozit));
    stext1 = insertHidden(d, new TStaticText(TRect(35, 8, 48, 9), " mp-ig"));
    stext2 = insertHidden(d, new TStaticText(TRect(1, 10, 60, 11), "\x03" "Ismétlés"_cp));
    ismettip = insertHidden(d, new TButton(TRect(9, 11, 22, 13), ismetles[r[sismet] & 3], cmIsmet, bfNormal));
    ltext2 = insertHidden(d, new TLabel(TRect(1, 11, 9, 12), "~T~ipusa:", ismettip));
    ismetszam = insertHidden(d, new TButton(TRect(39, 11, 51, 13), repeatCountCaption(r[sismetno]), cmIsmetNo, bfNormal));
    ltext3 = insertHidden(d, new TLabel(TRect(32, 11, 39, 12), "~S~záma:"_cp, ismetszam));

    insertView(d, new TStaticText(TRect(1, 14, 60, 15), "\x03" "Program kapcsolók"_cp));
    kapcs1 = insertView(d, new TButton(TRect(14, 15, 20, 17), beki[r[skapcs] & 1], cmKapcs1, bfNormal));
    insertView(d, new TLabel(TRect(2, 15, 15, 16), "~1~. Kapcsoló:"_cp, kapcs1));
    kapcs2 = insertView(d, new TButton(TRect(34, 15, 40, 17), beki[(r[skapcs] >> 1) & 1], cmKapcs2, bfNormal));
    insertView(d, new TLabel(TRect(22, 15, 35, 16), "~2~. Kapcsoló:"_cp, kapcs2));
    kapcs3 = insertView(d, new TButton(TRect(54, 15, 60, 17), beki[(r[skapcs] >> 2) & 1], cmKapcs3, bfNormal));
    insertView(d, new TLabel(TRect(42, 15, 55, 16), "~3~. Kapcsoló:"_cp, kapcs3));
    editok = insertView(d, new TButton(TRect(3, 18, 17, 20), "~R~endben", cmEditOk, bfNormal));
    editorig = insertView(d, new TButton(TRect(23, 18, 37, 20), "~E~redeti", cmEditOrig, bfNormal));
    editcancel = insertView(d, new TButton(TRect(43, 18, 57, 20), "~V~issza", cmEditCancel, bfNormal));

    d->selectNext(False);
    // The data record is dealt out in insertion order: beido takes bytes 0 to 6, kiido 7 to 13,
    // and idozit starts at 14. Reordering the insertions would put texts into the wrong fields.
    d->setData(DataPuffer);

    // Only an empty slot copies the switch-on time over the switch-off time
    // at opening; a flag left over from an earlier dialog must not change a
    // stored program.
    first_start = r[sbenap] == 8 ? 1 : 0;
    // showRow dereferences the global controls, so they must exist by now, and the texts must be
    // set because the check reads them back.
    d->orakezel();

    const int type = r[sismet] & 3;
    if (type == 2 && r[sismetno] == 4)
        d->fr(ismetszam, ismnum[7]);
    d->ismetles_elore();
    if (r[sbenap] == 7)
        d->ismetles_rejtes();
    if (type == 0)
        d->fr(ismetszam, ismetles[3]);
    // The placeholders come last to replace captions set above. gombfr makes the time fields
    // selectable again once a day is chosen.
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

    // execView returns the command given to endModal; anything but cmEditOk counts as cancelled.
    const bool confirmed = TProgram::deskTop->execView(d) == cmEditOk;
    if (confirmed)
        deriveControllerBytes(EditData);
    TObject::destroy(d);
    forgetControls();
    return confirmed;
}
