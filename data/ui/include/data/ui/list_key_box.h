#ifndef DATA_UI_LIST_KEY_BOX_H
#define DATA_UI_LIST_KEY_BOX_H

#define Uses_TSortedListBox
#include <tvision/tv.h>

// The program list's list box: one line per slot over a TDataCollection,
// which it owns and destroys with itself.
class TListKeyBox : public TSortedListBox {
public:
    TListKeyBox(const TRect &bounds, ushort numCols, TScrollBar *scrollBar);
    virtual ~TListKeyBox();

    // The 18 bytes of the focused record, into the caller's buffer.
    virtual void getData(void *rec);
    virtual void getText(char *dest, short item, short maxLen);

    // Writes EditData into the focused record and its slot of SerData, and
    // redraws.
    void AdatFrissit();
};

#endif
