// Menu data: items, submenus and the + operators that chain them.
#include <tvision/menus.h>

TMenuItem::TMenuItem(const char *aName, ushort aCommand, TKey aKey, ushort aHelpCtx, const char *p,
                     TMenuItem *aNext)
    : next(aNext), name(newStr(aName)), command(aCommand), disabled(!TView::commandEnabled(aCommand)),
      keyCode(aKey), helpCtx(aHelpCtx)
{
    param = newStr(p);
}

TMenuItem::TMenuItem(const char *aName, TKey aKey, TMenu *aSubMenu, ushort aHelpCtx, TMenuItem *aNext)
    : next(aNext), name(newStr(aName)), command(0), disabled(False), keyCode(aKey), helpCtx(aHelpCtx)
{
    subMenu = aSubMenu;
}

TMenuItem::~TMenuItem()
{
    delete[] name;
    // Command 0 marks a submenu (or, without a name, a separator).
    if (command == 0)
        delete subMenu;
    else
        delete[] param;
}

void TMenuItem::append(TMenuItem *aNext)
{
    TMenuItem *p = this;
    while (p->next)
        p = p->next;
    p->next = aNext;
}

TMenu::~TMenu()
{
    while (items) {
        TMenuItem *p = items;
        items = items->next;
        delete p;
    }
}

TSubMenu::TSubMenu(const char *nm, TKey key, ushort helpCtx) : TMenuItem(nm, key, new TMenu, helpCtx) {}

TSubMenu &operator+(TSubMenu &s, TMenuItem &i)
{
    TMenuItem *sub = &s;
    while (sub->next)
        sub = sub->next;
    if (sub->command != 0 || !sub->subMenu) {
        // The chain ends in a plain item: there is no submenu to fill.
        sub->next = &i;
        return s;
    }
    TMenu *m = sub->subMenu;
    if (!m->items) {
        m->items = &i;
        m->deflt = &i;
    } else
        m->items->append(&i);
    return s;
}

TSubMenu &operator+(TSubMenu &s1, TSubMenu &s2)
{
    s1.append(&s2);
    return s1;
}

TMenuItem &operator+(TMenuItem &i1, TMenuItem &i2)
{
    i1.append(&i2);
    return i1;
}
