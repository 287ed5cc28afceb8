#ifndef TVISION_LISTS_H
#define TVISION_LISTS_H

#include <tvision/views.h>

class TScrollBar;
class TCollection;
class TSortedCollection;

// Entries: 1 active, 2 inactive, 3 focused, 4 selected, 5 divider.
#define cpListViewer "\x1A\x1A\x1B\x1C\x1D"

// A scrollable grid of items numbered 0 .. range-1, laid out column by column.
class TListViewer : public TView {
public:
    TListViewer(const TRect &bounds, ushort aNumCols, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar);

    virtual void changeBounds(const TRect &bounds);
    virtual void draw();
    virtual void focusItem(short item);
    virtual TPalette &getPalette() const;
    // At most maxLen bytes of text plus the terminating zero.
    virtual void getText(char *dest, short item, short maxLen);
    virtual Boolean isSelected(short item);
    virtual void handleEvent(TEvent &event);
    // Tells the owner (cmListItemSelected); the viewer itself does nothing else.
    virtual void selectItem(short item);
    void setRange(short aRange);
    virtual void setState(ushort aState, Boolean enable);
    virtual void focusItemNum(short item);
    virtual void shutDown();

    TScrollBar *hScrollBar;
    TScrollBar *vScrollBar;
    short numCols;
    short topItem;
    short focused;
    short range;

    static const char *emptyText;

private:
    void focusClamped(int item);
    int itemAt(TPoint local);
    void trackMouse(TEvent &event);
    Boolean handleKey(TEvent &event);
    void setBarSteps();
};

// The record getData and setData of a list box exchange.
struct TListBoxRec {
    TCollection *items;
    ushort selection;
};

// A list viewer over a collection of strings, with a vertical bar only. The
// collection belongs to whoever handed it over: the box never destroys the
// one it holds, only the previous one when newList replaces it.
class TListBox : public TListViewer {
public:
    TListBox(const TRect &bounds, ushort aNumCols, TScrollBar *aScrollBar);
    ~TListBox();

    virtual ushort dataSize();
    virtual void getData(void *rec);
    virtual void getText(char *dest, short item, short maxLen);
    virtual void newList(TCollection *aList);
    virtual void setData(void *rec);

    TCollection *list() { return items; }

protected:
    TCollection *items;
};

// A list box over a sorted collection, searched incrementally by typed characters.
class TSortedListBox : public TListBox {
public:
    TSortedListBox(const TRect &bounds, ushort aNumCols, TScrollBar *aScrollBar);

    virtual void draw();
    virtual void handleEvent(TEvent &event);
    virtual void setData(void *rec);
    using TListBox::newList;
    void newList(TSortedCollection *aList);
    TSortedCollection *list();

protected:
    ushort shiftState;
    short searchPos;   // index of the last character typed; -1: none

private:
    // The search key for a typed prefix; by default the text itself.
    virtual void *getKey(const char *s);
    void resetSearch();
};

#endif
