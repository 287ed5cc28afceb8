/*
 * Runs the dialog that edits one switching program directly in EditData, with UndoData as the way
 * back. Keys left over by the focused control move the focus, after a check when it sits in a time
 * or timing field; buttons arrive as commands in handleEvent, which steps a field of the record
 * and rewrites the captions concerned. Day codes steer the rest: 0 to 6 take a separate switch-off
 * day and a repeat, 7 has no repeat row, and 8 marks an empty slot. The controls are globals that
 * must exist before captions are updated.
 */
#define Uses_TDialog
#define Uses_TButton
#define Uses_TInputLine
#define Uses_TKeys
#include <tvision/post_command.h>
#include <tvision/tv.h>

#include "editor/edit_dialog.h"

#include <cstdio>
#include <cstring>

#include "data/captions.h"
#include "data/conversions.h"
#include "commands/formcmds.h"
#include "data/record.h"
#include "editor/editor_state.h"
#include "platform/dos_clock.h"

using namespace rec;

namespace {

// The repeat count's caption for the record as it stands.
const char *countCaption(const unsigned char *r)
{
    const int type = r[sismet] & 3;
    if (type == 0)
        return ismnum[0];
    if (type == 2 && r[sismetno] == 4)
        return ismnum[7];
    return repeatCountCaption(r[sismetno]);
}

} // namespace

TEditDialog::TEditDialog(const TRect &bounds, const char *aTitle)
    : TWindowInit(&TDialog::initFrame), TDialog(bounds, aTitle)
{
    std::memcpy(UndoData, EditData, recordLength);
}

TEditDialog::~TEditDialog()
{
}

TPalette &TEditDialog::getPalette() const
{
    // The gray dialog's, but the active frame and the static texts take the
    // menu's black on gray, the label shortcuts its red.
    static TPalette palette("\x20\x02\x22\x23\x24\x02\x26\x27\x04\x29\x2A\x2B\x2C\x2D\x2E\x2F"
                            "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F",
                            32);
    return palette;
}

void TEditDialog::fr(TButton *b, const char *text)
{
    b->setTitle(text);
}

void TEditDialog::handleEvent(TEvent &event)
{
    // The window's handling, not the dialog's: Esc and Enter are this
    // dialog's own.
    TWindow::handleEvent(event);

    if (event.what == evKeyDown) {
        switch (event.keyDown.keyCode) {
        case kbDown:
        case kbRight:
            selectNext(False);
            clearEvent(event);
            return;
        case kbUp:
        case kbLeft:
            selectNext(True);
            clearEvent(event);
            return;
        case kbEsc:
            postCommand(*this, cmEditCancel);
            clearEvent(event);
            return;
        case kbEnter:
            // Enter posts the command of the focused button, then leaves the switch and moves the
            // focus on like other keys.
            if (current == editok)
                postCommand(*this, cmEditOk);
            else if (current == editorig)
                postCommand(*this, cmEditOrig);
            else if (current == editcancel)
                postCommand(*this, cmEditCancel);
            break;
        }
        // Any other key leaves the control, a time or timing field only when
        // its text is accepted.
        if (current == beido || current == kiido) {
            orakezel();
            if (adatbe == 1)
                selectNext(False);
        } else if (current == idozit) {
            if (idozites() == 0)
                selectNext(False);
        } else {
            selectNext(False);
        }
        clearEvent(event);
        return;
    }

    if (event.what != evCommand)
        return;
    switch (event.message.command) {
    case cmBenap:
        stepOnDay();
        break;
    case cmKinap:
        stepOffDay();
        break;
    case cmIsmet:
        if (EditData[sbenap] == 7 || EditData[sbenap] == 8)
            ismetles_rejtes();
        else
            ismetfr();
        break;
    case cmIsmetNo:
        stepRepeatCount();
        break;
    case cmKapcs1:
        toggleOutput(kapcs1, 0);
        break;
    case cmKapcs2:
        toggleOutput(kapcs2, 1);
        break;
    case cmKapcs3:
        toggleOutput(kapcs3, 2);
        break;
    case cmEditOrig:
        std::memcpy(EditData, UndoData, recordLength);
        // gombfr sets this caption only for an empty slot, so it is renewed here.
        fr(benap, dayCaption(EditData[sbenap]));
        gombfr();
        break;
    case cmEditOk:
        // A rejected text keeps the dialog open, because storeShownValues runs before endModal.
        // Cancelling skips the checks and leaves EditData as edited.
        if ((state & sfModal) && storeShownValues())
            endModal(cmEditOk);
        break;
    case cmEditCancel:
        if (state & sfModal)
            endModal(event.message.command);
        break;
    default:
        return;
    }
    clearEvent(event);
}

void TEditDialog::stepOnDay()
{
    unsigned char *r = EditData;
    first_start = 1;
    // A day from a file or the controller beyond the table starts over too.
    r[sbenap] = r[sbenap] >= 8 ? 0 : static_cast<unsigned char>(r[sbenap] + 1);
    fr(benap, nap[r[sbenap]]);
    if (r[sbenap] == 7)
        ismetles_rejtes();
    if (r[sbenap] != 8) {
        // Both times become the current minute of the new day.
        r[skinap] = r[sbenap];
        fr(kinap, nap[r[skinap]]);
        const dos::time timeNow = dos::now().t;
        char buf[8] = "       ";
        // The clock's numbers are turned into BCD so that %x prints their decimal digits: 14
        // becomes 0x14 and appears as 14.
        std::snprintf(buf, sizeof buf, "%2x:%02x", unsigned(bcd(timeNow.ti_hour) & 0xFF),
                      unsigned(bcd(timeNow.ti_min) & 0xFF));
        // orakezel reads the text back from beido, so it must be set first; with first_start at 1
        // the check then copies the time to the switch-off side, unless kiido has the focus.
        beido->setData(buf);
        orakezel();
        gombfr();
    } else {
        idozites_rejtes();
        showEmptySlot();
    }
}

// Only the view changes. Repeat type, count and outputs stay in EditData and reappear through
// gombfr once a day is chosen again.
void TEditDialog::showEmptySlot()
{
    beido->options &= ~ofSelectable;
    kiido->options &= ~ofSelectable;
    fr(kinap, nap[8]);
    fr(ismettip, ismetles[3]);
    fr(ismetszam, ismnum[0]);
    ismetles_rejtes();
    fr(kapcs1, beki[2]);
    fr(kapcs2, beki[2]);
    fr(kapcs3, beki[2]);
}

void TEditDialog::stepOffDay()
{
    unsigned char *r = EditData;
    if (r[sbenap] == 7 || r[sbenap] == 8)
        return;
    r[skinap] = r[skinap] >= 6 ? 0 : static_cast<unsigned char>(r[skinap] + 1);
    fr(kinap, nap[r[skinap]]);
    // The new day may make both moments equal or separate them, so the check runs again to show or
    // hide the timing row. The day stays stepped even when a time is rejected.
    orakezel();
}

void TEditDialog::stepRepeatCount()
{
    unsigned char *r = EditData;
    if (r[sbenap] == 7 || r[sbenap] == 8)
        return;
    // Counting up comes first, then types 0 to 2 pull the value back: type 1 runs from 1 to 6,
    // type 2 from 1 to 4, so there 4 becomes 5 and then 1.
    ++r[sismetno];
    switch (r[sismet] & 3) {
    case 0:
        r[sismetno] = 1;
        fr(ismetszam, ismnum[0]);
        break;
    case 1:
        if (r[sismetno] > 6)
            r[sismetno] = 1;
        fr(ismetszam, repeatCountCaption(r[sismetno]));
        break;
    case 2:
        if (r[sismetno] > 4)
            r[sismetno] = 1;
        fr(ismetszam, r[sismetno] == 4 ? ismnum[7] : repeatCountCaption(r[sismetno]));
        break;
    }
}

void TEditDialog::toggleOutput(TButton *b, int bit)
{
    unsigned char *r = EditData;
    if (r[sbenap] == 8)
        return;
    // Flips one bit and leaves the other outputs alone: 5 with bit 1 becomes 7, and the caption
    // then shows that output's new state.
    r[skapcs] ^= static_cast<unsigned char>(1 << bit);
    fr(b, beki[(r[skapcs] >> bit) & 1]);
}

void TEditDialog::gombfr()
{
    const unsigned char *r = EditData;
    if (r[sbenap] == 8) {
        fr(benap, nap[8]);
        showEmptySlot();
        return;
    }
    fr(kinap, dayCaption(r[skinap]));
    fr(ismettip, ismetles[r[sismet] & 3]);
    fr(ismetszam, countCaption(r));
    if (r[sbenap] == 7)
        ismetles_rejtes();
    else
        ismetles_elore();
    fr(kapcs1, beki[r[skapcs] & 1]);
    fr(kapcs2, beki[(r[skapcs] >> 1) & 1]);
    fr(kapcs3, beki[(r[skapcs] >> 2) & 1]);
    beido->options |= ofSelectable | ofFirstClick;
    kiido->options |= ofSelectable | ofFirstClick;
}

void TEditDialog::ismetfr()
{
    unsigned char *r = EditData;
    int type = r[sismet] & 3;
    // The timing seconds in the upper six bits must survive a change of type: 22 splits into 20
    // and type 2, and is stored as 20 for type 0.
    const int timingBits = r[sismet] & ~3;
    // A program shorter than a day cycles through types 0, 1 and 2; a longer one alternates
    // between 0 and 2. Switching on at 22:00 on day 6 and off at 6:00 on day 0 counts as short.
    if (proghossz()) {
        type = type >= 2 ? 0 : type + 1;
        r[sismetno] = 1;
        fr(ismetszam, type == 0 ? ismnum[0] : ismnum[1]);
    } else if (type == 0) {
        // Daily repetition is not offered for a program longer than a day.
        type = 2;
        r[sismetno] = 1;
        fr(ismetszam, ismnum[1]);
    } else if (type == 2) {
        type = 0;
        r[sismetno] = 1;
        fr(ismetszam, ismnum[0]);
    } else {
        type = 2;
    }
    r[sismet] = static_cast<unsigned char>(timingBits + type);
    fr(ismettip, ismetles[type]);
    ismetles_elore();
}
