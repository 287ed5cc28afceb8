/*
 * Shows the records as text lines and takes edited ones back. Lines are made from the records
 * whenever they are drawn, so a changed record needs only a redraw. The same index serves the
 * collection and SerData, so the collection has to stay in slot order.
 */
#define Uses_TSortedListBox
#include <tvision/tv.h>

#include "data/ui/list_key_box.h"

#include <cstring>

#include "data/list_line.h"
#include "data/master_table.h"
#include "data/ui/record_collection.h"
#include "editor/edit_buffer.h"

TListKeyBox::TListKeyBox(const TRect &bounds, ushort numCols, TScrollBar *scrollBar)
    : TSortedListBox(bounds, numCols, scrollBar)
{
}

TListKeyBox::~TListKeyBox()
{
    TObject::destroy(items);
    // Cleared so that the base destructor does not find the destroyed collection.
    items = nullptr;
}

namespace {

// Gives null without a list or for an index outside it; the callers test for that.
TData *recordAt(TCollection *c, int i)
{
    return c && i >= 0 && i < c->getCount() ? static_cast<TData *>(c->at(i)) : nullptr;
}

} // namespace

// Without a focused record the caller's buffer is left untouched.
void TListKeyBox::getData(void *rec)
{
    if (TData *d = recordAt(items, focused))
        std::memcpy(rec, d->data, recordLength);
}

void TListKeyBox::getText(char *dest, short item, short maxLen)
{
    if (TData *d = recordAt(items, item))
        listLine(dest, maxLen, d->data);
    else if (maxLen > 0)
        dest[0] = '\0';
}

void TListKeyBox::AdatFrissit()
{
    TData *d = recordAt(items, focused);
    if (!d)
        return;
    std::memcpy(d->data, EditData, recordLength);
    if (focused < programCount)
        std::memcpy(SerData[focused], EditData, recordLength);
    drawView();
}
