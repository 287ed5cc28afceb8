/*
 * Feeds a list viewer from a collection of C strings and exchanges the collection and the focused
 * index with a data record.
 */
#include <tvision/collections.h>
#include <tvision/lists.h>

#include <algorithm>
#include <climits>
#include <cstring>

TListBox::TListBox(const TRect &bounds, ushort aNumCols, TScrollBar *aScrollBar)
    : TListViewer(bounds, aNumCols, nullptr, aScrollBar), items(nullptr)
{
    setRange(0);
}

// The collection is its owner's to destroy.
TListBox::~TListBox() {}

ushort TListBox::dataSize()
{
    return sizeof(TListBoxRec);
}

void TListBox::getData(void *rec)
{
    if (!rec)
        return;
    TListBoxRec r{};
    r.items = items;
    r.selection = ushort(focused);
    std::memcpy(rec, &r, sizeof r);
}

void TListBox::setData(void *rec)
{
    if (!rec)
        return;
    TListBoxRec r;
    std::memcpy(&r, rec, sizeof r);
    // newList puts the focus back on item 0, so the saved selection is applied after it.
    newList(r.items);
    focusItem(short(r.selection));
    drawView();
}

void TListBox::getText(char *dest, short item, short maxLen)
{
    if (!dest)
        return;
    *dest = '\0';
    if (!items || item < 0 || item >= items->getCount() || maxLen <= 0)
        return;
    if (const char *s = static_cast<const char *>(items->at(item))) {
        // strncpy leaves a long string unterminated; dest needs maxLen + 1 bytes.
        std::strncpy(dest, s, std::size_t(maxLen));
        dest[maxLen] = '\0';
    }
}

void TListBox::newList(TCollection *aList)
{
    // Handing over the collection already held must not destroy it.
    if (items != aList)
        destroy(items);
    items = aList;
    // Item numbers are short, so 40000 entries give a range of 32767.
    setRange(aList ? short(std::min<ccIndex>(aList->getCount(), SHRT_MAX)) : 0);
    // Also scrolls topItem back to 0, which setRange leaves alone.
    if (range > 0)
        focusItem(0);
    drawView();
}
