// Stand-ins for the menu bar and status line until they land.
#include <tvision/menus.h>

TMenuItem::TMenuItem(const char *aName, ushort aCommand, TKey aKey, ushort aHelpCtx, const char *p, TMenuItem *aNext)
    : next(aNext), name(newStr(aName)), command(aCommand), disabled(False), keyCode(aKey), helpCtx(aHelpCtx)
{
    // newStr gives null for a null p, so an item made without a parameter keeps param null.
    param = newStr(p);
}
TMenuItem::~TMenuItem() { delete[] name; }
TMenu::~TMenu() {}
TMenuView::TMenuView(const TRect &bounds) : TView(bounds), parentMenu(0), menu(0), current(0), putClickEventOnExit(True) {}
ushort TMenuView::execute() { return 0; }
TRect TMenuView::getItemRect(TMenuItem *) { return TRect(); }
ushort TMenuView::getHelpCtx() { return 0; }
// One palette object, built on the first call, serves all menu views; the length 6 is passed
// because TPalette keeps it ahead of the entries.
TPalette &TMenuView::getPalette() const { static TPalette p("\x02\x03\x04\x05\x06\x07", 6); return p; }
void TMenuView::handleEvent(TEvent &e) { TView::handleEvent(e); }
// The menu argument is not used, so menu stays null as TMenuView set it.
TMenuBar::TMenuBar(const TRect &bounds, TMenu *) : TMenuView(bounds) { growMode = gfGrowHiX; }
TMenuBar::~TMenuBar() {}
void TMenuBar::draw() { TView::draw(); }
TRect TMenuBar::getItemRect(TMenuItem *) { return TRect(); }
// A null aText is allowed: text is then null, and delete[] on it in the destructor does nothing.
TStatusItem::TStatusItem(const char *aText, TKey aKey, ushort cmd, TStatusItem *aNext)
    : next(aNext), text(newStr(aText)), keyCode(aKey), command(cmd) {}
TStatusItem::~TStatusItem() { delete[] text; }
TStatusDef::TStatusDef(ushort aMin, ushort aMax, TStatusItem *someItems, TStatusDef *aNext)
    : next(aNext), min(aMin), max(aMax), items(someItems) {}
// Appends s2 to the last definition in the chain and returns the head, so that several + in a row
// build one list in reading order. Both operands are linked by address, not copied.
TStatusDef &operator+(TStatusDef &s1, TStatusItem &s2)
{
    TStatusDef *d = &s1;
    while (d->next) d = d->next;
    if (!d->items) d->items = &s2;
    else { TStatusItem *i = d->items; while (i->next) i = i->next; i->next = &s2; }
    return s1;
}
// Takes over the whole chain: the definitions and their items must come from new, since the
// destructor deletes them.
TStatusLine::TStatusLine(const TRect &bounds, TStatusDef &aDefs) : TView(bounds), items(0), defs(&aDefs)
{
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}
TStatusLine::~TStatusLine()
{
    while (defs) {
        // The next pointer is read before the node is deleted; items go first, as they are
        // reachable through their definition alone.
        TStatusDef *d = defs; defs = d->next;
        while (d->items) { TStatusItem *i = d->items; d->items = i->next; delete i; }
        delete d;
    }
}
void TStatusLine::draw() { TView::draw(); }
TPalette &TStatusLine::getPalette() const { static TPalette p("\x02\x03\x04\x05\x06\x07", 6); return p; }
void TStatusLine::handleEvent(TEvent &e) { TView::handleEvent(e); }
const char *TStatusLine::hint(ushort) { return ""; }
void TStatusLine::update() {}
