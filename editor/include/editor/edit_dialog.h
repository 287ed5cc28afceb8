#ifndef EDITOR_EDIT_DIALOG_H
#define EDITOR_EDIT_DIALOG_H

#define Uses_TDialog
#define Uses_TButton
#include <tvision/tv.h>

// The dialog in which one switching program is edited. It works on EditData
// in place; editRecord builds, runs and confirms it.
class TEditDialog : public TDialog {
public:
    // Also takes the undo copy of EditData.
    TEditDialog(const TRect &bounds, const char *aTitle);
    virtual ~TEditDialog();

    virtual void handleEvent(TEvent &event);
    virtual TPalette &getPalette() const;

    // The button's caption becomes text, redrawn.
    void fr(TButton *b, const char *text);
    // Checks both time fields and stores them as the focus asks (adatbe).
    void orakezel();
    // Checks and stores the timing seconds: 0 accepted, 2 rejected.
    int idozites();
    void idozites_elore();
    void idozites_rejtes();
    void ismetles_elore();
    void ismetles_rejtes();
    // 1 when the program switches off less than a day after it switches on.
    int proghossz();
    // Captions, the repeat row and the time fields' selectability from EditData.
    void gombfr();
    // Steps the repeat type.
    void ismetfr();

private:
    // The timing row shown when the program switches on and off at one moment.
    void showTimingRowIfOneMoment();
    // On "Rendben": stores the times and timing the fields show where they
    // differ from the record, under the checks' rules; false, with the
    // message shown and the focus on the field, when a text is rejected.
    bool storeShownValues();
    void stepOnDay();
    void stepOffDay();
    void stepRepeatCount();
    void toggleOutput(TButton *b, int bit);
    // An empty slot's look: time fields not focusable, placeholder captions,
    // the repeat row hidden.
    void showEmptySlot();
    // Shows or hides n views without moving the focus.
    void showRow(TView *const *views, int n, Boolean visible);
};

#endif
