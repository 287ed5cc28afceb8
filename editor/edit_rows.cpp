#define Uses_TDialog
#define Uses_TInputLine
#include <tvision/tv.h>

#include "editor/edit_dialog.h"

#include "editor/editor_state.h"

// Showing or hiding a selectable view makes the framework pick a new current
// view. With every control unselectable for the moment it has none to pick,
// so the focus stays where it was.
void TEditDialog::sor(TView *const *nezetek, int n, Boolean latszik)
{
    TView *const tartok[] = {stext1, ltext1, beido, kiido, idozit, benap, kinap, ismettip,
                             ismetszam, kapcs1, kapcs2, kapcs3, editorig, editok, editcancel};
    constexpr int db = sizeof tartok / sizeof tartok[0];
    ushort opciok[db];

    vpuff = current;
    for (int i = 0; i < db; ++i) {
        opciok[i] = tartok[i]->options;
        tartok[i]->options &= ~ofSelectable;
    }
    for (int i = 0; i < n; ++i) {
        if (latszik)
            nezetek[i]->show();
        else
            nezetek[i]->hide();
    }
    for (int i = 0; i < db; ++i)
        tartok[i]->options = opciok[i];
    if (vpuff) {
        vpuff->select();
        setCurrent(vpuff, normalSelect);
    }
}

void TEditDialog::idozites_elore()
{
    idozit->options |= ofSelectable | ofFirstClick;
    TView *const v[] = {idozit, ltext1, stext1};
    sor(v, 3, True);
}

void TEditDialog::idozites_rejtes()
{
    idozit->options = ofFirstClick;
    TView *const v[] = {idozit, ltext1, stext1};
    sor(v, 3, False);
}

void TEditDialog::ismetles_elore()
{
    TView *const v[] = {stext2, ismettip, ltext2, ismetszam, ltext3};
    sor(v, 5, True);
}

void TEditDialog::ismetles_rejtes()
{
    TView *const v[] = {stext2, ismettip, ltext2, ismetszam, ltext3};
    sor(v, 5, False);
}
