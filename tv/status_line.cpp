// The status line: key bindings and clickable items chosen by help context.
#include <tvision/menus.h>
#include <tvision/post_command.h>

#include "menu_colors.h"

TStatusItem::TStatusItem(const char *aText, TKey aKey, ushort cmd, TStatusItem *aNext)
    : next(aNext), text(newStr(aText)), keyCode(aKey), command(cmd)
{
}

// Frees this item's text but not the items after it; disposeItems walks the chain.
TStatusItem::~TStatusItem()
{
    delete[] text;
}

TStatusDef::TStatusDef(ushort aMin, ushort aMax, TStatusItem *someItems, TStatusDef *aNext)
    : next(aNext), min(aMin), max(aMax), items(someItems)
{
}

// Adds the item at the end of the last definition in the chain, so items added after a definition
// belong to that one. Returning s1 lets a sum of definitions and items go on from the head.
TStatusDef &operator+(TStatusDef &s1, TStatusItem &s2)
{
    TStatusDef *d = &s1;
    while (d->next)
        d = d->next;
    if (!d->items)
        d->items = &s2;
    else {
        TStatusItem *i = d->items;
        while (i->next)
            i = i->next;
        i->next = &s2;
    }
    return s1;
}

// Appends s2 with whatever is chained behind it.
TStatusDef &operator+(TStatusDef &s1, TStatusDef &s2)
{
    TStatusDef *d = &s1;
    while (d->next)
        d = d->next;
    d->next = &s2;
    return s1;
}

// Takes over aDefs: the destructor deletes the definitions and their items, so they must come from
// new and must not be shared with another status line.
TStatusLine::TStatusLine(const TRect &bounds, TStatusDef &aDefs) : TView(bounds), items(nullptr), defs(&aDefs)
{
    // Lets the line see keys before the focused view does, so its key bindings work from anywhere.
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    findItems();
}

TStatusLine::~TStatusLine()
{
    while (defs) {
        TStatusDef *d = defs;
        defs = d->next;
        disposeItems(d->items);
        delete d;
    }
}

void TStatusLine::disposeItems(TStatusItem *item)
{
    while (item) {
        // Read before the delete, since the link is gone with the item.
        TStatusItem *n = item->next;
        delete item;
        item = n;
    }
}

// The items of the first definition whose range holds the current context.
void TStatusLine::findItems()
{
    // Both ends of a range count as inside. With no fitting definition items is null, and the line
    // has neither items nor key bindings.
    TStatusDef *d = defs;
    while (d && (helpCtx < d->min || helpCtx > d->max))
        d = d->next;
    items = d ? d->items : nullptr;
}

TPalette &TStatusLine::getPalette() const
{
    static TPalette palette("\x02\x03\x04\x05\x06\x07", 6);
    return palette;
}

void TStatusLine::draw()
{
    drawSelect(nullptr);
}

void TStatusLine::drawSelect(TStatusItem *selected)
{
    TDrawBuffer b;
    const uchar plain = tvmenu::plainColor(*this);
    b.moveChar(0, ' ', plain, ushort(size.x));
    int i = 0;
    for (TStatusItem *t = items; t; t = t->next) {
        // An item without text takes no room on the line, but handleEvent still honours its key.
        if (!t->text)
            continue;
        int l = cstrlen(t->text);
        // An item of l visible characters takes l + 2 columns, and only its trailing blank may be
        // cut off. In 80 columns at i = 70, a length of 9 is drawn and 10 is not.
        if (i + l < size.x) {
            ushort color = tvmenu::itemColor(*this, !commandEnabled(t->command), t == selected);
            b.moveChar(ushort(i), ' ', color, 1);
            b.moveCStr(ushort(i + 1), t->text, color);
            b.moveChar(ushort(i + l + 1), ' ', color, 1);
        }
        i += l + 2;
    }
    // The bar and its blank take two columns, so at least one must be left for the hint.
    if (i < size.x - 2) {
        const char *h = hint(helpCtx);
        if (h && *h) {
            b.moveStr(ushort(i), "\xB3 ", plain);
            b.moveStr(ushort(i + 2), h, plain, ushort(size.x - i - 2));
        }
    }
    writeLine(0, 0, short(size.x), 1, b);
}

// Only items that are drawn can be hit.
TStatusItem *TStatusLine::itemMouseIsIn(TPoint mouse)
{
    if (mouse.y != 0)
        return nullptr;
    int i = 0;
    for (TStatusItem *t = items; t; t = t->next) {
        if (!t->text)
            continue;
        int l = cstrlen(t->text);
        // Repeats the layout arithmetic of drawSelect; the two must change together or clicks land
        // on the wrong item.
        if (i + l < size.x && mouse.x >= i && mouse.x < i + l + 2)
            return t;
        i += l + 2;
    }
    return nullptr;
}

void TStatusLine::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    switch (event.what) {
    case evMouseDown: {
        // Only a left click: the program drops other clicks as a whole, so a
        // tracking loop started by one would wait for a release that never comes.
        if (event.mouse.buttons != mbLeftButton)
            break;
        TStatusItem *shown = nullptr;
        // Follows the mouse until the button is released, redrawing only when the item under it
        // changes.
        do {
            TStatusItem *t = itemMouseIsIn(makeLocal(event.mouse.where));
            if (t != shown)
                drawSelect(shown = t);
        } while (mouseEvent(event, evMouseMove));
        // The place of release decides, so moving off the line before letting go cancels the
        // click.
        TStatusItem *t = itemMouseIsIn(makeLocal(event.mouse.where));
        if (t && commandEnabled(t->command))
            postCommand(*this, t->command);
        clearEvent(event);
        drawView();
        break;
    }
    case evKeyDown:
        for (TStatusItem *t = items; t; t = t->next)
            if (t->keyCode.code != kbNoKey && t->keyCode == TKey(event.keyDown.keyCode) &&
                commandEnabled(t->command)) {
                // Turns the key press into a command in the same event, so the caller goes on with
                // the command instead of the key.
                event.what = evCommand;
                event.message.command = t->command;
                event.message.infoPtr = nullptr;
                return;
            }
        break;
    case evBroadcast:
        if (event.message.command == cmCommandSetChanged)
            drawView();
        break;
    default:
        break;
    }
}

const char *TStatusLine::hint(ushort)
{
    return "";
}

// Follows the help context of the innermost modal view.
void TStatusLine::update()
{
    TView *p = TopView();
    ushort h = p ? p->getHelpCtx() : hcNoContext;
    // Nothing is searched or redrawn while the context stays the same.
    if (h != helpCtx) {
        helpCtx = h;
        findItems();
        drawView();
    }
}
