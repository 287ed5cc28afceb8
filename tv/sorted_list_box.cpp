/*
 * Adds search-as-you-type to a list box. Each character key extends a prefix built from the
 * focused item's own text, the sorted collection is searched for it, and the focus moves if the
 * item found starts with that prefix. searchPos is the index of the last matched character, or -1
 * when nothing has been typed; it is put back when a search fails and reset when the focus moves
 * or the list changes.
 */
#include <tvision/collections.h>
#include <tvision/lists.h>

#include <cstring>

namespace {

const int maxItemText = 255;

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

Boolean isAsciiLetter(uchar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The first n bytes of a and b agree, ignoring the case of ASCII letters
// (both strings end at their NUL, which takes part in the comparison).
Boolean samePrefix(const char *a, const char *b, int n)
{
    for (int i = 0; i < n; ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return False;
        if (a[i] == '\0')
            return True;
    }
    return True;
}

} // namespace

TSortedListBox::TSortedListBox(const TRect &bounds, ushort aNumCols, TScrollBar *aScrollBar)
    : TListBox(bounds, aNumCols, aScrollBar), shiftState(0), searchPos(-1)
{
    showCursor();
}

void TSortedListBox::newList(TSortedCollection *aList)
{
    TListBox::newList(aList);
    resetSearch();
}

void TSortedListBox::setData(void *rec)
{
    TListBox::setData(rec);
    resetSearch();
}

// Forgets the typed prefix; the cursor goes back to the start of the item.
void TSortedListBox::resetSearch()
{
    if (searchPos != -1) {
        searchPos = -1;
        drawView();
    }
}

TSortedCollection *TSortedListBox::list()
{
    // Null when the items are not a TSortedCollection; handleEvent then finds no match for any
    // key.
    return dynamic_cast<TSortedCollection *>(items);
}

void *TSortedListBox::getKey(const char *s)
{
    return const_cast<char *>(s);
}

// The cursor follows the characters typed so far.
void TSortedListBox::draw()
{
    TListBox::draw();
    // Places the cursor one past the last matched character: with searchPos 2 it moves three
    // columns right.
    if (searchPos >= 0 && cursor.x >= 0)
        setCursor(cursor.x + searchPos + 1, cursor.y);
}

void TSortedListBox::handleEvent(TEvent &event)
{
    // Taken before the base class acts, so that a move of the focus by arrow key or mouse shows up
    // and drops the prefix.
    const short oldFocused = focused;
    TListBox::handleEvent(event);
    if (focused != oldFocused ||
        (event.what == evBroadcast && event.message.command == cmReleasedFocus))
        resetSearch();
    if (event.what != evKeyDown || event.keyDown.charScan.charCode == 0)
        return;

    char cur[maxItemText + 2];
    cur[0] = '\0';
    if (focused >= 0 && focused < range)
        getText(cur, focused, maxItemText);
    cur[maxItemText] = '\0';
    const int len = int(std::strlen(cur));
    const short oldPos = searchPos;
    const uchar typed = event.keyDown.charScan.charCode;

    if (event.keyDown.keyCode == kbBack) {
        if (searchPos == -1)
            return;
        --searchPos;
        // Shortens the prefix by one: on "Hello" with searchPos 2, it drops to 1 and cur becomes
        // "He".
        if (searchPos + 1 < len)
            cur[searchPos + 1] = '\0';
    } else if (typed == '.') {
        // A dot jumps to the first dot of the focused item: in "readme.txt" searchPos becomes 6.
        // The text is not cut there, so the search runs on the whole item.
        const char *dot = std::strchr(cur, '.');
        searchPos = dot ? short(dot - cur) : short(-1);
    } else {
        // A prefix can never be longer than the focused item's text.
        ++searchPos;
        if (searchPos > len)
            searchPos = short(len);
        // Leaves room for the terminator written at searchPos + 1.
        if (searchPos >= maxItemText)
            searchPos = short(maxItemText - 1);
        if (searchPos == 0)
            shiftState = event.keyDown.controlKeyState;
        cur[searchPos] = char(typed);
        cur[searchPos + 1] = '\0';
    }

    ccIndex index = 0;
    Boolean matched = False;
    if (TSortedCollection *sorted = list()) {
        // Without an exact match, index is the place where the key would be inserted, which may
        // hold an item that merely starts with the prefix or an unrelated one. samePrefix tells
        // them apart.
        sorted->search(getKey(cur), index);
        if (index >= 0 && index < range) {
            char found[maxItemText + 1];
            found[0] = '\0';
            getText(found, short(index), maxItemText);
            found[maxItemText] = '\0';
            matched = samePrefix(cur, found, searchPos + 1);
        }
    }
    if (matched) {
        if (index != oldFocused)
            focusItem(short(index));
        drawView();
    } else
        searchPos = oldPos;

    // A letter is used up even when nothing matches. Another character that leaves searchPos as it
    // was stays in the event for others to handle.
    if (searchPos != oldPos || isAsciiLetter(typed))
        clearEvent(event);
}
