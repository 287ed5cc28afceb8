#define Uses_TDialog
#define Uses_TStaticText
#define Uses_TButton
#include <tvision/tv.h>

#include "app/about_dialog.h"
#include "ora_version.h"
#include "codepage/cp852_literal.h"

// "verzió " takes seven of the version row's ten columns.
static_assert(sizeof(ORA_VERSION_SHORT) - 1 <= 3, "major.minor does not fit the information box");

TDialog *createAboutDialog()
{
    TDialog *d = new TDialog(TRect(11, 7, 50, 20), nullptr);
    d->flags = 0;
    d->options |= ofCentered;
    // Each text fills at most the width of its row.
    d->insert(new TStaticText(TRect(12, 2, 27, 3), "Óra-programozó"_cp));           // 15
    d->insert(new TStaticText(TRect(14, 5, 24, 6), "verzió " ORA_VERSION_SHORT ""_cp)); // 10
    d->insert(new TStaticText(TRect(10, 7, 29, 8), "Súgó: F1 billentyű"_cp));       // 19
    d->insert(new TStaticText(TRect(9, 6, 34, 7), "Mikrogép kapcsolóórához"_cp));   // 25
    TButton *b = new TButton(TRect(14, 10, 24, 12), "Tovább"_cp, cmOK, bfDefault);
    d->insert(b);
    b->select();
    return d;
}
