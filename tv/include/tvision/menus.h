/*
 * Describes menus and status lines as linked lists and supplies the views that show and run them.
 * Menu items are chained through next, by hand or with the + operators, and headed by a TMenu,
 * which a TMenuBar or TMenuBox displays. Both views share the tracking state in TMenuView: current
 * is the item in hand, and parentMenu links a view to the one above it. TStatusLine works from a
 * similar chain of TStatusDef, each heading its own items.
 */
#ifndef TVISION_MENUS_H
#define TVISION_MENUS_H

#include <tvision/views.h>

class TMenu;
class TSubMenu;

class TMenuItem {
public:
    TMenuItem(const char *aName, ushort aCommand, TKey aKey, ushort aHelpCtx = hcNoContext,
              const char *p = 0, TMenuItem *aNext = 0);
    TMenuItem(const char *aName, TKey aKey, TMenu *aSubMenu, ushort aHelpCtx = hcNoContext,
              TMenuItem *aNext = 0);
    /* Virtual because a TSubMenu can hang in the same list and be deleted through a TMenuItem
       pointer. */
    virtual ~TMenuItem();

    void append(TMenuItem *aNext);

    TMenuItem *next;
    const char *name;
    ushort command;
    Boolean disabled;
    TKey keyCode;
    ushort helpCtx;
    /* Both members share one pointer, so the constructor used decides which may be read; taking a
       param string for a subMenu would follow text as a menu. */
    union {
        const char *param;
        TMenu *subMenu;
    };
};

inline TMenuItem &newLine()
{
    /* Six arguments can only match the command constructor, as the submenu one takes five at most;
       the null name and zero command mark the separator. */
    return *new TMenuItem(0, 0, 0, hcNoContext, 0, 0);
}

class TSubMenu : public TMenuItem {
public:
    TSubMenu(const char *nm, TKey key, ushort helpCtx = hcNoContext);
};

TSubMenu &operator+(TSubMenu &s, TMenuItem &i);
/* Chosen only when the right operand's static type is TSubMenu; cast it to TMenuItem& to get the
   overload above instead. */
TSubMenu &operator+(TSubMenu &s1, TSubMenu &s2);
TMenuItem &operator+(TMenuItem &i1, TMenuItem &i2);

class TMenu {
public:
    TMenu() : items(0), deflt(0) {}
    /* Keeps the address, not a copy, so the items must outlive their use here; the first one
       doubles as the default. */
    TMenu(TMenuItem &itemList) : items(&itemList), deflt(&itemList) {}
    TMenu(TMenuItem &itemList, TMenuItem &TheDefault) : items(&itemList), deflt(&TheDefault) {}
    ~TMenu();

    TMenuItem *items;
    TMenuItem *deflt;
};

class TMenuView : public TView {
public:
    TMenuView(const TRect &bounds, TMenu *aMenu, TMenuView *aParent = 0);
    TMenuView(const TRect &bounds);

    virtual ushort execute();
    TMenuItem *findItem(char ch);
    virtual TRect getItemRect(TMenuItem *item);
    virtual ushort getHelpCtx();
    virtual TPalette &getPalette() const;
    virtual void handleEvent(TEvent &event);
    TMenuItem *hotKey(TKey key);
    TMenuView *newSubView(const TRect &bounds, TMenu *aMenu, TMenuView *aParentMenu);

protected:
    TMenuView *parentMenu;
    TMenu *menu;
    TMenuItem *current;
    Boolean putClickEventOnExit;

private:
    TMenuView *topMenu();
    TMenuItem *itemAt(TPoint where);
    Boolean mouseInOwner(TEvent &e);
    Boolean mouseInMenus(TEvent &e);
    void nextItem();
    void prevItem();
    void firstItem();
    void lastItem();
    TMenuItem *defaultItem();
    void runMenu(TEvent &event);
};

class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect &bounds, TMenu *aMenu);
    TMenuBar(const TRect &bounds, TSubMenu &aMenu);
    ~TMenuBar();

    virtual void draw();
    virtual TRect getItemRect(TMenuItem *item);
};

class TMenuBox : public TMenuView {
public:
    TMenuBox(const TRect &bounds, TMenu *aMenu, TMenuView *aParentMenu);

    virtual void draw();
    /* Must match the layout that draw paints, or a click would land on another item. */
    virtual TRect getItemRect(TMenuItem *item);
};

class TStatusItem {
public:
    TStatusItem(const char *aText, TKey aKey, ushort cmd, TStatusItem *aNext = 0);
    ~TStatusItem();

    TStatusItem *next;
    char *text;
    TKey keyCode;
    ushort command;
};

class TStatusDef {
public:
    TStatusDef(ushort aMin, ushort aMax, TStatusItem *someItems = 0, TStatusDef *aNext = 0);

    TStatusDef *next;
    ushort min;
    ushort max;
    TStatusItem *items;
};

TStatusDef &operator+(TStatusDef &s1, TStatusItem &s2);
TStatusDef &operator+(TStatusDef &s1, TStatusDef &s2);

class TStatusLine : public TView {
public:
    TStatusLine(const TRect &bounds, TStatusDef &aDefs);
    ~TStatusLine();

    virtual void draw();
    virtual TPalette &getPalette() const;
    virtual void handleEvent(TEvent &event);
    virtual const char *hint(ushort aHelpCtx);
    void update();

protected:
    TStatusItem *items;
    TStatusDef *defs;

private:
    void drawSelect(TStatusItem *selected);
    void findItems();
    TStatusItem *itemMouseIsIn(TPoint);
    void disposeItems(TStatusItem *item);
};

#endif
