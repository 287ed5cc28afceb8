/*
 * Common base for groups of labelled choices: it lays items out in columns, keeps the current one
 * in sel and the enabled ones in enableMask, and handles mouse and keys. Derived classes give
 * value its meaning through mark(), press() and movedTo(), and draw with drawBox() or
 * drawMultiBox(). A key is tried as an arrow first, then as a hot letter, then as the space bar.
 * column(), row() and findSel() share one geometry, so drawing, cursor and hit testing must change
 * together.
 */
#include <tvision/cluster.h>

#include <algorithm>
#include <cctype>
#include <cstring>

TCluster::TCluster(const TRect &bounds, TSItem *aStrings)
    : TView(bounds), value(0), sel(0), enableMask(0xFFFFFFFFu)
{
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    // Takes over the list: each text is copied and its node deleted, so the caller must not use
    // the list again. The next pointer is read before its node goes.
    while (aStrings) {
        TSItem *p = aStrings;
        strings.emplace_back(p->value ? p->value : "");
        aStrings = p->next;
        delete p;
    }
    // Column 2 is the cell between the brackets of the icon, where the mark is drawn.
    setCursor(2, 0);
    showCursor();
}

TCluster::~TCluster() {}

TPalette &TCluster::getPalette() const
{
    static TPalette palette(cpCluster, sizeof(cpCluster) - 1);
    return palette;
}

ushort TCluster::dataSize()
{
    return sizeof(ushort);
}

void TCluster::getData(void *rec)
{
    ushort v = ushort(value);
    // Copying bytes lets rec have any alignment inside a larger record.
    std::memcpy(rec, &v, sizeof v);
    drawView();
}

void TCluster::setData(void *rec)
{
    ushort v;
    std::memcpy(&v, rec, sizeof v);
    value = v;
    drawView();
}

ushort TCluster::getHelpCtx()
{
    if (helpCtx == hcNoContext)
        return hcNoContext;
    // Each item has its own context, counted from helpCtx: with 100 as the base, item 2 reports
    // 102.
    return ushort(helpCtx + sel);
}

Boolean TCluster::mark(int)
{
    return False;
}

uchar TCluster::multiMark(int item)
{
    // The result is an index into the marker string of drawMultiBox(): 0 picks the blank, 1 the
    // mark.
    return mark(item) ? 1 : 0;
}

void TCluster::press(int) {}
void TCluster::movedTo(int) {}

void TCluster::setState(ushort aState, Boolean enable)
{
    TView::setState(aState, enable);
    if (aState & sfSelected)
        drawView();
}

Boolean TCluster::buttonState(int item)
{
    // Items from 32 on have no bit in the mask and count as enabled; shifting by 32 or more would
    // be undefined.
    if (item < 0 || item >= 32)
        return True;
    return Boolean((enableMask >> item) & 1u);
}

void TCluster::setButtonState(uint32_t aMask, Boolean enable)
{
    if (enable)
        enableMask |= aMask;
    else
        enableMask &= ~aMask;
    const int n = itemCount();
    if (n > 0) {
        // Three items give the mask 7. With 32 or more the shift would be undefined, so all bits
        // are taken.
        const uint32_t items = n >= 32 ? 0xFFFFFFFFu : ((1u << n) - 1);
        // With no item enabled the cluster can no longer be selected, and handleEvent() ignores
        // clicks and keys until one is enabled again.
        if (enableMask & items)
            options |= ofSelectable;
        else
            options &= ~ofSelectable;
    }
    drawView();
}

// Layout: column-major, one item per row, `rows()` rows per column. A view of
// no rows lays out as one, so the arithmetic stays defined.

int TCluster::rows() const
{
    return std::max(size.y, 1);
}

int TCluster::column(int item)
{
    const int h = rows();
    if (item < h)
        return 0;
    int x = 0;
    const int lastGroup = item / h;
    for (int g = 0; g < lastGroup; ++g) {
        int width = 0;
        for (int i = g * h; i < (g + 1) * h && i < itemCount(); ++i)
            width = std::max(width, cstrlen(strings[std::size_t(i)].c_str()));
        // A column takes its longest caption plus 6: five cells of icon and one of gap. If the
        // longest caption of the first column has 8 cells, the second column starts at 14.
        x += width + 6;
    }
    return x;
}

int TCluster::row(int item)
{
    return item % rows();
}

int TCluster::findSel(TPoint p)
{
    if (!getExtent().contains(p))
        return -1;
    const int h = rows();
    int i = 0;
    // Walks from column to column by their first items. With 7 items in rows of 3, a click on row
    // 1 of the second column gives i = 3 and item 4.
    while (i + h < itemCount() && p.x >= column(i + h))
        i += h;
    const int s = i + p.y;
    // The last column may be short, so a click below its last item hits nothing.
    return s < itemCount() ? s : -1;
}

void TCluster::drawBox(const char *icon, char marker)
{
    const char markers[3] = {' ', marker, 0};
    drawMultiBox(icon, markers);
}

void TCluster::drawMultiBox(const char *icon, const char *marker)
{
    const ushort cNorm = getColor(0x0301);
    const ushort cSel = getColor(0x0402);
    const ushort cDis = getColor(0x0505);
    const int h = rows();
    const int n = itemCount();
    const std::size_t markerCount = std::strlen(marker);
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', cNorm, ushort(size.x));
        // Steps along one screen row: item y of the first column, then the item h further on in
        // each next column.
        for (int item = y; item < n; item += h) {
            const int x = column(item);
            // Columns start further right each time, so the rest are outside as well.
            if (x >= size.x)
                break;
            ushort color = cNorm;
            if (!buttonState(item))
                color = cDis;
            else if (item == sel && (state & sfSelected))
                color = cSel;
            // Colours up to the right edge; the next column then paints over its own part.
            b.moveChar(ushort(x), ' ', color, ushort(size.x - x));
            b.moveCStr(ushort(x), icon, color);
            const uchar m = multiMark(item);
            // An index past the marker string shows as a blank.
            b.putChar(ushort(x + 2), uchar(m < markerCount ? marker[m] : ' '));
            b.moveCStr(ushort(x + 5), strings[std::size_t(item)].c_str(), color);
            if (showMarkers && item == sel && (state & sfSelected)) {
                int width = 0;
                // item - y is the first item of this column. The closing marker goes into the gap
                // cell after its longest caption.
                for (int i = item - y; i < item - y + h && i < n; ++i)
                    width = std::max(width, cstrlen(strings[std::size_t(i)].c_str()));
                b.putChar(ushort(x), 0xAF);
                const int right = x + width + 6 - 1;
                if (right < maxViewWidth)
                    b.putChar(ushort(right), 0xAE);
            }
        }
        writeBuf(0, short(y), short(size.x), 1, b);
    }
    // An item outside the view puts the cursor outside, which hides it.
    if (sel >= 0 && sel < n)
        setCursor(column(sel) + 2, row(sel));
    else
        setCursor(-1, -1);
}

void TCluster::moveSel(int to)
{
    sel = to;
    movedTo(sel);
    drawView();
}

// Alt + an item's hot letter, or the plain letter in post-process or while
// focused: the first item with that letter decides.
Boolean TCluster::hotItem(TEvent &event)
{
    const ushort code = event.keyDown.keyCode;
    const uchar ch = event.keyDown.charScan.charCode;
    for (int i = 0; i < itemCount(); ++i) {
        const char c = hotKey(strings[std::size_t(i)].c_str());
        if (c == 0)
            continue;
        const bool plain = ch != 0 && char(std::toupper(ch)) == c &&
                           ((owner && owner->phase == phPostProcess) || (state & sfFocused));
        if (code != getAltCode(c) && !plain)
            continue;
        // A disabled match ends the search with the event left uncleared, so other views can still
        // use the key. If focus() is refused, the key is used up but nothing is pressed.
        if (buttonState(i)) {
            if (focus()) {
                sel = i;
                movedTo(sel);
                press(sel);
                drawView();
            }
            clearEvent(event);
        }
        return True;
    }
    return False;
}

void TCluster::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    if (!(options & ofSelectable))
        return;
    const int n = itemCount();

    if (event.what == evMouseDown) {
        int i = findSel(makeLocal(event.mouse.where));
        if (i != -1 && buttonState(i))
            sel = i;
        drawView();
        do {
            // The cursor shows only while the pointer is over the current item, telling the user
            // whether letting go will press it.
            if (findSel(makeLocal(event.mouse.where)) == sel)
                showCursor();
            else
                hideCursor();
        } while (mouseEvent(event, evMouseMove));
        showCursor();
        if (sel >= 0 && sel < n && findSel(makeLocal(event.mouse.where)) == sel && buttonState(sel)) {
            press(sel);
            drawView();
        }
        clearEvent(event);
        return;
    }
    // Without items the key handling below has no valid index to move to.
    if (event.what != evKeyDown || n == 0)
        return;

    const Boolean focused = Boolean(state & sfFocused);
    const int h = rows();
    // Steps at most once round the items, so a mask with nothing enabled
    // cannot loop.
    auto step = [&](int from, auto next) {
        int s = from;
        for (int k = 0; k < n; ++k) {
            s = next(s);
            if (buttonState(s))
                return s;
        }
        // No enabled item was met: the callers keep sel but still use up the key.
        return -1;
    };

    // Arrows are acted on and cleared only with focus; otherwise they stay available to other
    // views.
    switch (ctrlToArrow(event.keyDown.keyCode)) {
    case kbUp:
        if (focused) {
            int s = step(sel, [n](int s) { return (s <= 0 || s >= n) ? n - 1 : s - 1; });
            if (s >= 0)
                moveSel(s);
            clearEvent(event);
        }
        return;
    case kbDown:
        if (focused) {
            int s = step(sel, [n](int s) { return (s < 0 || s >= n - 1) ? 0 : s + 1; });
            if (s >= 0)
                moveSel(s);
            clearEvent(event);
        }
        return;
    case kbRight:
        if (focused) {
            // With 7 items and 3 rows, item 1 goes to 4, and from there, as 4 + 3 is past the end,
            // to item 0.
            int s = step(sel, [n, h](int s) { return (s < 0 || s + h >= n) ? 0 : s + h; });
            if (s >= 0)
                moveSel(s);
            clearEvent(event);
        }
        return;
    case kbLeft:
        if (focused) {
            const int lastColumn = (n - 1) / h;
            int s = step(sel, [n, h, lastColumn](int s) {
                if (s <= 0 || s >= n)
                    return n - 1;
                if (s >= h)
                    return s - h;
                // From column 0: one row up in the last column.
                return std::min(lastColumn * h + s - 1, n - 1);
            });
            if (s >= 0)
                moveSel(s);
            clearEvent(event);
        }
        return;
    }

    if (hotItem(event))
        return;
    if (focused && event.keyDown.charScan.charCode == ' ') {
        if (sel >= 0 && sel < n && buttonState(sel)) {
            press(sel);
            drawView();
        }
        clearEvent(event);
    }
}
