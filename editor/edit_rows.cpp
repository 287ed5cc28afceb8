#define Uses_TDialog
#define Uses_TInputLine
#include <tvision/tv.h>

#include "editor/edit_dialog.h"

#include "editor/editor_state.h"

// Showing or hiding a selectable view makes the framework pick a new current
// view. With every control unselectable for the moment it has none to pick,
// so the focus stays where it was.
void TEditDialog::showRow(TView *const *views, int n, Boolean visible)
{
    TView *const selectables[] = {stext1, ltext1, beido, kiido, idozit, benap, kinap, ismettip,
                                  ismetszam, kapcs1, kapcs2, kapcs3, editorig, editok, editcancel};
    constexpr int total = sizeof selectables / sizeof selectables[0];
    ushort saved[total];

    vpuff = current;
    for (int i = 0; i < total; ++i) {
        saved[i] = selectables[i]->options;
        selectables[i]->options &= ~ofSelectable;
    }
    for (int i = 0; i < n; ++i) {
        if (visible)
            views[i]->show();
        else
            views[i]->hide();
    }
    for (int i = 0; i < total; ++i)
        selectables[i]->options = saved[i];
    if (vpuff) {
        vpuff->select();
        setCurrent(vpuff, normalSelect);
    }
}

void TEditDialog::idozites_elore()
{
    idozit->options |= ofSelectable | ofFirstClick;
    TView *const v[] = {idozit, ltext1, stext1};
    showRow(v, 3, True);
}

void TEditDialog::idozites_rejtes()
{
    idozit->options = ofFirstClick;
    TView *const v[] = {idozit, ltext1, stext1};
    showRow(v, 3, False);
}

void TEditDialog::ismetles_elore()
{
    TView *const v[] = {stext2, ismettip, ltext2, ismetszam, ltext3};
    showRow(v, 5, True);
}

void TEditDialog::ismetles_rejtes()
{
    TView *const v[] = {stext2, ismettip, ltext2, ismetszam, ltext3};
    showRow(v, 5, False);
}
