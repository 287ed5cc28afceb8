// What the bar and its boxes share: the menu loop, item look-up by hot letter
// and shortcut, the closed bar's handling of keys and clicks, help contexts.
#include <tvision/menus.h>
#include <tvision/post_command.h>

#include <cctype>

namespace {

// What the loop does after an event: read on, act on the current item, or leave the menu.
enum MenuAction { doNothing, doSelect, doReturn };

// Items without a name are separators. A null result tells execute and runMenu that there is
// nothing to choose.
TMenuItem *firstNamed(TMenu *m)
{
    for (TMenuItem *p = m ? m->items : nullptr; p; p = p->next)
        if (p->name)
            return p;
    return nullptr;
}

TMenuItem *lastNamed(TMenu *m)
{
    TMenuItem *found = nullptr;
    for (TMenuItem *p = m ? m->items : nullptr; p; p = p->next)
        if (p->name)
            found = p;
    return found;
}

Boolean isSubMenu(const TMenuItem *p)
{
    return p->name && p->command == 0;
}

// Depth first over command items; a submenu title's own key binds nothing.
TMenuItem *findShortcut(TMenu *m, TKey key)
{
    if (!m || key.code == kbNoKey)
        return nullptr;
    for (TMenuItem *p = m->items; p; p = p->next) {
        if (!p->name)
            continue;
        if (p->command == 0) {
            if (TMenuItem *q = findShortcut(p->subMenu, key))
                return q;
        } else if (!p->disabled && p->keyCode.code != kbNoKey && p->keyCode == key)
            return p;
    }
    return nullptr;
}

// Brings every item's disabled flag in line with the command set.
Boolean syncDisabled(TMenu *m)
{
    Boolean changed = False;
    for (TMenuItem *p = m ? m->items : nullptr; p; p = p->next) {
        if (!p->name)
            continue;
        if (p->command == 0) {
            // The call comes first so that each submenu is updated, even once changed is true.
            if (syncDisabled(p->subMenu))
                changed = True;
        } else {
            Boolean off = !TView::commandEnabled(p->command);
            if (p->disabled != off) {
                p->disabled = off;
                changed = True;
            }
        }
    }
    return changed;
}

TKey keyOf(const TEvent &e)
{
    return TKey(e.keyDown.keyCode, e.keyDown.controlKeyState);
}

} // namespace

TMenuView::TMenuView(const TRect &bounds, TMenu *aMenu, TMenuView *aParent)
    : TView(bounds), parentMenu(aParent), menu(aMenu), current(nullptr), putClickEventOnExit(True)
{
    eventMask |= evBroadcast;
}

TMenuView::TMenuView(const TRect &bounds)
    : TView(bounds), parentMenu(nullptr), menu(nullptr), current(nullptr), putClickEventOnExit(True)
{
    eventMask |= evBroadcast;
}

TPalette &TMenuView::getPalette() const
{
    static TPalette palette("\x02\x03\x04\x05\x06\x07", 6);
    return palette;
}

// The empty default holds no point, so itemAt finds nothing unless a derived class overrides this.
TRect TMenuView::getItemRect(TMenuItem *)
{
    return TRect();
}

TMenuView *TMenuView::newSubView(const TRect &bounds, TMenu *aMenu, TMenuView *aParentMenu)
{
    return new TMenuBox(bounds, aMenu, aParentMenu);
}

TMenuItem *TMenuView::findItem(char ch)
{
    // A name without a tilde has hot key 0, which a zero ch would match.
    if (!ch || !menu)
        return nullptr;
    char up = char(std::toupper(uchar(ch)));
    for (TMenuItem *p = menu->items; p; p = p->next)
        if (p->name && !p->disabled && ::hotKey(p->name) == up)
            return p;
    return nullptr;
}

TMenuItem *TMenuView::hotKey(TKey key)
{
    return findShortcut(menu, key);
}

// The innermost open menu is asked first; each parent keeps its current item while a box is open,
// so it can supply a context when the box has none.
ushort TMenuView::getHelpCtx()
{
    for (TMenuView *c = this; c; c = c->parentMenu)
        if (c->current && c->current->name && c->current->helpCtx != hcNoContext)
            return c->current->helpCtx;
    return helpCtx;
}

TMenuView *TMenuView::topMenu()
{
    TMenuView *p = this;
    while (p->parentMenu)
        p = p->parentMenu;
    return p;
}

TMenuItem *TMenuView::itemAt(TPoint where)
{
    TPoint local = makeLocal(where);
    for (TMenuItem *p = menu ? menu->items : nullptr; p; p = p->next)
        if (p->name && getItemRect(p).contains(local))
            return p;
    return nullptr;
}

// Over the item of the parent menu that opened this one (a box's bar title).
Boolean TMenuView::mouseInOwner(TEvent &e)
{
    if (!parentMenu || !parentMenu->current)
        return False;
    TRect r = parentMenu->getItemRect(parentMenu->current);
    return r.contains(parentMenu->makeLocal(e.mouse.where));
}

Boolean TMenuView::mouseInMenus(TEvent &e)
{
    for (TMenuView *p = parentMenu; p; p = p->parentMenu)
        if (p->mouseInView(e.mouse.where))
            return True;
    return False;
}

// Wraps at the end, and starts at the first item when current is null. The menu must hold a named
// item or the loop would not end; execute checks this on entry.
void TMenuView::nextItem()
{
    TMenuItem *p = current;
    do
        p = (p && p->next) ? p->next : menu->items;
    while (!p->name);
    current = p;
}

// Remembers the last named item before current. With A, a separator, B and C, going back from B
// gives A; from A nothing precedes, so it wraps to C. With no current item it also gives the last.
void TMenuView::prevItem()
{
    TMenuItem *before = nullptr, *last = nullptr;
    Boolean passed = False;
    for (TMenuItem *p = menu->items; p; p = p->next) {
        if (p == current)
            passed = True;
        if (!p->name)
            continue;
        if (!passed)
            before = p;
        last = p;
    }
    current = before ? before : last;
}

void TMenuView::firstItem()
{
    current = firstNamed(menu);
}

void TMenuView::lastItem()
{
    current = lastNamed(menu);
}

TMenuItem *TMenuView::defaultItem()
{
    TMenuItem *p = menu->deflt;
    return (p && p->name) ? p : firstNamed(menu);
}

// Runs one menu modally and returns the chosen command, or 0. Each open box is a nested call of
// this method through execView. A box that meets an event meant for a menu further out returns 0
// with passOn set; the event is put back and the caller's loop reads it next.
ushort TMenuView::execute()
{
    if (!firstNamed(menu))
        return 0;
    const Boolean isBar = size.y == 1;
    Boolean autoSelect = False;   // bar: open the highlighted title's box at once
    Boolean mouseActive = False;  // the mouse has been over one of this menu's items
    Boolean passOn = False;       // leave the last event for whoever runs next
    TMenuItem *closedTitle = nullptr;
    ushort result = 0;
    MenuAction action;
    TEvent e;
    e.what = evNothing;

    current = defaultItem();
    TMenuItem *shown = current;
    drawView();

    do {
        action = doNothing;
        passOn = False;
        // Bar: the title whose box closed in the previous round, if any.
        TMenuItem *justClosed = closedTitle;
        // Remembered for one round, enough to recognise the click that the closed box passed on.
        closedTitle = nullptr;
        getEvent(e);

        switch (e.what) {
        case evMouseDown:
            if (mouseInView(e.mouse.where)) {
                current = itemAt(e.mouse.where);
                if (current)
                    mouseActive = True;
                if (isBar) {
                    // A click on the title of the box that was open closes the menus.
                    if (current && current == justClosed)
                        action = doReturn;
                    else
                        autoSelect = True;
                }
            } else {
                action = doReturn;
                passOn = True;
            }
            break;

        case evMouseUp:
            // Release, not press, makes the choice, so the button can be held and dragged to an
            // item.
            if (mouseInView(e.mouse.where)) {
                current = itemAt(e.mouse.where);
                if (current)
                    action = doSelect;
                else if (isBar)
                    action = doReturn;
                else
                    current = defaultItem();   // a margin or a separator
            } else if (mouseInOwner(e))
                current = defaultItem();       // the release of the click that opened this box
            else if (mouseInMenus(e)) {
                // The release lies over an outer menu, whose loop reads it again and acts on the
                // item there.
                action = doReturn;
                passOn = True;
            } else if (mouseActive || justClosed) {
                // Let go away from the menus: this closes them if the mouse has been over an item
                // or a box has just closed. Otherwise the release is ignored, so a menu opened by
                // key stays open.
                action = doReturn;
                passOn = True;
            }
            break;

        case evMouseMove:
            if (e.mouse.buttons == 0)
                break;
            if (mouseInView(e.mouse.where)) {
                current = itemAt(e.mouse.where);
                if (current)
                    mouseActive = True;
            } else if (!mouseInOwner(e) && mouseInMenus(e)) {
                // Dragging on to another title: this box closes, and the bar reads the same move,
                // highlights that title and opens its box.
                action = doReturn;
                passOn = True;
            }
            break;

        case evKeyDown:
            switch (e.keyDown.keyCode) {
            case kbUp:
                if (!isBar)
                    prevItem();
                break;
            case kbDown:
                if (isBar)
                    action = doSelect;
                else
                    nextItem();
                break;
            case kbLeft:
            case kbRight:
                if (isBar) {
                    if (e.keyDown.keyCode == kbLeft)
                        prevItem();
                    else
                        nextItem();
                } else if (parentMenu) {
                    // The key travels outward until the bar moves to the neighbouring title, where
                    // autoSelect opens the new box.
                    action = doReturn;
                    passOn = True;
                }
                break;
            case kbHome:
                if (!isBar)
                    firstItem();
                break;
            case kbEnd:
                if (!isBar)
                    lastItem();
                break;
            case kbEnter:
                action = doSelect;
                break;
            case kbEsc:
                action = doReturn;
                // Under the bar the bar closes too; under a box only this box.
                if (parentMenu && parentMenu->size.y == 1)
                    passOn = True;
                break;
            default: {
                // Alt letters name titles of the outermost menu. A box closes so that menu can
                // read the key, except when the letter belongs to the title whose box is this one.
                TMenuView *top = topMenu();
                char alt = getAltChar(e.keyDown.keyCode);
                uchar ch = e.keyDown.charScan.charCode;
                TMenuItem *p = nullptr;
                if (alt && (p = top->findItem(alt)) != nullptr) {
                    if (top == this) {
                        current = p;
                        action = doSelect;
                    } else if (parentMenu != top || top->current != p) {
                        action = doReturn;
                        passOn = True;
                    }
                    break;
                }
                if (!alt && ch >= ' ' && ch != 0x7F && (p = findItem(char(ch))) != nullptr) {
                    current = p;
                    action = doSelect;
                    break;
                }
                // A shortcut anywhere in the tree ends the menus with its command, without the
                // item being shown.
                p = top->hotKey(keyOf(e));
                if (p && commandEnabled(p->command)) {
                    result = p->command;
                    action = doReturn;
                }
                break;
            }
            }
            break;

        case evCommand:
            if (e.message.command == cmMenu) {
                // runMenu puts back the cmMenu that started the bar, so it is read here first: the
                // title is highlighted but no box opens.
                autoSelect = False;
                if (parentMenu) {
                    action = doReturn;
                    passOn = True;
                }
            } else {
                action = doReturn;
                passOn = True;
            }
            break;

        default:
            break;
        }

        if (shown != current) {
            shown = current;
            drawView();
        }

        // autoSelect opens submenus only; a command item needs doSelect, so moving over it runs
        // nothing.
        if ((action == doSelect || (action == doNothing && autoSelect)) && current && current->name &&
            !current->disabled) {
            if (isSubMenu(current)) {
                if (firstNamed(current->subMenu) && owner) {
                    if (isBar)
                        autoSelect = True;
                    // The item's area is local to this view, while execView works in the owner's
                    // coordinates. The box starts below the item and may reach to the owner's far
                    // corner. A first title at (1, 0, 7, 1) in a bar at the origin gives a
                    // top-left of (0, 1), which sets the frame, one cell in, under the title's
                    // left blank.
                    TRect r = getItemRect(current);
                    r.a.x += origin.x;
                    r.a.y = r.b.y + origin.y;
                    r.b = owner->size;
                    if (isBar)
                        r.a.x--;
                    TMenuItem *opened = current;
                    // The outermost view creates every box, so its override of newSubView holds at
                    // all depths.
                    TMenuView *box = topMenu()->newSubView(r, opened->subMenu, this);
                    result = owner->execView(box);
                    destroy(box);
                    menu->deflt = opened;
                    // A command closes each level in turn; 0 keeps this loop running to read what
                    // the box put back.
                    if (result != 0)
                        action = doReturn;
                    else
                        closedTitle = opened;
                }
            } else if (action == doSelect && commandEnabled(current->command)) {
                result = current->command;
                action = doReturn;
            }
        }
    } while (action != doReturn);

    if (passOn && e.what != evNothing) {
        // A box hands on whatever it left. The outermost menu lets out commands, and clicks if
        // putClickEventOnExit allows, while keys and releases end here.
        if (parentMenu || e.what == evCommand || (e.what == evMouseDown && putClickEventOnExit))
            putEvent(e);
    }
    if (current) {
        menu->deflt = current;
        current = nullptr;
        drawView();
    }
    return result;
}

// Runs the menu for the event that asked for it, which its loop reads again;
// the command chosen is posted for normal handling.
void TMenuView::runMenu(TEvent &event)
{
    // While the menu is modal its own loop reads the events, so it must not be started again.
    if (!owner || (state & sfModal) || !firstNamed(menu))
        return;
    // Must precede execView, since execute fetches the event with getEvent.
    putEvent(event);
    ushort command = owner->execView(this);
    if (command != 0 && commandEnabled(command))
        postCommand(*this, command);
    clearEvent(event);
}

void TMenuView::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    if (!menu)
        return;
    switch (event.what) {
    case evMouseDown:
        runMenu(event);
        break;
    case evKeyDown:
        // getAltChar gives 0 for other keys, which findItem rejects, and the key is then tried as
        // a shortcut.
        if (findItem(getAltChar(event.keyDown.keyCode)))
            runMenu(event);
        else if (TMenuItem *p = hotKey(keyOf(event))) {
            // A shortcut whose command is off leaves the event for other views.
            if (commandEnabled(p->command)) {
                postCommand(*this, p->command);
                clearEvent(event);
            }
        }
        break;
    case evCommand:
        if (event.message.command == cmMenu)
            runMenu(event);
        break;
    case evBroadcast:
        // The flags are synced for this broadcast alone, and the event stays uncleared for other
        // views.
        if (event.message.command == cmCommandSetChanged && syncDisabled(menu))
            drawView();
        break;
    default:
        break;
    }
}
