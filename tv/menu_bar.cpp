// The menu bar: one row of titles on top of the screen.
#include <tvision/menus.h>

#include "menu_colors.h"

TMenuBar::TMenuBar(const TRect &bounds, TMenu *aMenu) : TMenuView(bounds, aMenu)
{
    growMode = gfGrowHiX;
    options |= ofPreProcess;
}

// The titles are wrapped in a new TMenu, which the destructor deletes; a menu given to the other
// constructor is deleted there too, so it must come from new.
TMenuBar::TMenuBar(const TRect &bounds, TSubMenu &aMenu) : TMenuView(bounds, new TMenu(aMenu))
{
    growMode = gfGrowHiX;
    options |= ofPreProcess;
}

TMenuBar::~TMenuBar()
{
    delete menu;
}

void TMenuBar::draw()
{
    TDrawBuffer b;
    b.moveChar(0, ' ', tvmenu::plainColor(*this), ushort(size.x));
    int x = 1;
    for (TMenuItem *p = menu ? menu->items : nullptr; p; p = p->next) {
        if (!p->name)
            continue;
        int l = cstrlen(p->name);
        if (x + l < size.x) {
            ushort color = tvmenu::itemColor(*this, p->disabled, p == current);
            b.moveChar(ushort(x), ' ', color, 1);
            b.moveCStr(ushort(x + 1), p->name, color);
            b.moveChar(ushort(x + l + 1), ' ', color, 1);
        }
        // Advances past a title that did not fit too, matching getItemRect. For "~F~ile" at 1, l
        // is 4: the title fills cells 1 to 6 and the next starts at 7.
        x += l + 2;
    }
    writeLine(0, 0, short(size.x), 1, b);
}

// A title's area: its name with a blank on either side.
TRect TMenuBar::getItemRect(TMenuItem *item)
{
    int x = 1;
    for (TMenuItem *p = menu ? menu->items : nullptr; p; p = p->next) {
        int w = p->name ? cstrlen(p->name) + 2 : 0;
        if (p == item)
            return TRect(x, 0, x + w, 1);
        x += w;
    }
    return TRect();
}
