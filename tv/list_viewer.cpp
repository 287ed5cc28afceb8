/*
 * Draws a numbered list in one or more columns and moves the focus through it by mouse, keys and
 * scroll bars. Items run down each column and then on to the next, starting at topItem. Input
 * handlers compute a target number and hand it to focusClamped, which limits it to the range
 * before focusItem scrolls and updates the vertical bar. The bar's change broadcast comes back
 * through handleEvent, so bar and focus stay in step. Text comes from getText, which yields an
 * empty string unless a derived class overrides it.
 */
#include <tvision/lists.h>
#include <tvision/scrollbar.h>

#include <algorithm>
#include <climits>

const char *TListViewer::emptyText = "<empty>";

namespace {

// Outside a one-column list the held mouse moves one item per this many auto-repeats.
const int autosPerStep = 4;

// Marker glyphs: focused pair, selected pair, none.
const char markers[] = {'\xAF', '\xAE', '\x1A', '\x1B', ' ', ' '};

const int maxItemText = 255;

} // namespace

// numCols is at least 1 because widths are divided by it, and it must be set before setBarSteps
// reads it.
TListViewer::TListViewer(const TRect &bounds, ushort aNumCols, TScrollBar *aHScrollBar,
                         TScrollBar *aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar),
      numCols(short(std::clamp<int>(aNumCols, 1, SHRT_MAX))), topItem(0), focused(0), range(0)
{
    options |= ofSelectable | ofFirstClick;
    eventMask |= evBroadcast;
    setBarSteps();
}

void TListViewer::setBarSteps()
{
    if (vScrollBar) {
        // One column pages by a row less than the height, keeping a line in view; several page by
        // the whole view and step by a column. With 10 rows and 3 columns that is 30 and 10.
        if (numCols == 1)
            vScrollBar->setStep(size.y - 1, 1);
        else
            vScrollBar->setStep(size.y * numCols, size.y);
    }
    if (hScrollBar)
        hScrollBar->setStep(size.x / numCols, 1);
}

void TListViewer::changeBounds(const TRect &bounds)
{
    TView::changeBounds(bounds);
    setBarSteps();
}

TPalette &TListViewer::getPalette() const
{
    static TPalette palette(cpListViewer, sizeof(cpListViewer) - 1);
    return palette;
}

void TListViewer::getText(char *dest, short, short)
{
    if (dest)
        *dest = '\0';
}

Boolean TListViewer::isSelected(short item)
{
    return item == focused;
}

void TListViewer::selectItem(short)
{
    message(owner, evBroadcast, cmListItemSelected, this);
}

void TListViewer::setRange(short aRange)
{
    range = std::max<short>(aRange, 0);
    if (focused >= range)
        focused = 0;
    if (vScrollBar)
        vScrollBar->setParams(focused, 0, range - 1, vScrollBar->pgStep, vScrollBar->arStep);
    else
        drawView();
}

void TListViewer::focusItem(short item)
{
    // Set before the bar is told: setValue broadcasts a change, which re-enters this method with
    // the same item and stops there because the value no longer differs.
    focused = item;
    if (vScrollBar)
        vScrollBar->setValue(item);
    else
        drawView();
    const int h = std::max(size.y, 1);
    if (item < topItem) {
        topItem = numCols == 1 ? item : short(item - item % h);
    } else if (item >= topItem + h * numCols) {
        // The item lands on the last row or in the last column. With 5 rows, 3 columns and item
        // 22, topItem becomes 22 - 2 - 10 = 10, the head of a column.
        if (numCols == 1)
            topItem = short(item - h + 1);
        else
            topItem = short(item - item % h - h * (numCols - 1));
    }
}

void TListViewer::focusItemNum(short item)
{
    focusClamped(item);
}

// Takes an int so that sums such as focused + h * numCols are limited before they are narrowed to
// short.
void TListViewer::focusClamped(int item)
{
    if (range <= 0)
        return;
    focusItem(short(std::clamp(item, 0, range - 1)));
}

void TListViewer::draw()
{
    const Boolean active = (state & (sfSelected | sfActive)) == (sfSelected | sfActive);
    const ushort normalColor = getColor(active ? 1 : 2);
    const ushort focusedColor = getColor(3);
    const ushort selectedColor = getColor(4);
    const ushort dividerColor = getColor(5);
    const int indent = hScrollBar ? std::max(hScrollBar->value, 0) : 0;
    // The extra cell pushes the last divider out of view: width 20 with one column gives 21, so
    // its divider falls at 20. itemAt must use the same width.
    const int colWidth = size.x / numCols + 1;
    Boolean cursorPlaced = False;

    for (int i = 0; i < size.y; ++i) {
        TDrawBuffer b;
        for (int j = 0; j < numCols; ++j) {
            const int item = topItem + j * size.y + i;
            const int start = j * colWidth;
            if (start >= maxViewWidth)
                break;
            ushort color;
            int marker;
            // An empty list has focused at 0 as well, hence the range test. In an inactive view
            // the focused item falls through to isSelected, which by default picks it.
            if (active && item == focused && range > 0) {
                color = focusedColor;
                marker = 0;
                setCursor(start + 1, i);
                cursorPlaced = True;
            } else if (item < range && isSelected(short(item))) {
                color = selectedColor;
                marker = 2;
            } else {
                color = normalColor;
                marker = 4;
            }
            b.moveChar(ushort(start), ' ', color, ushort(colWidth));
            if (item < range) {
                char text[maxItemText + 1];
                text[0] = '\0';
                getText(text, short(item), maxItemText);
                text[maxItemText] = '\0';
                // Text may run over the divider cell and one beyond; the divider and the next
                // column are drawn later and cover it.
                b.moveStr(ushort(start + 1), text, color, ushort(colWidth), ushort(std::min(indent, 0xFFFF)));
                if (showMarkers) {
                    b.putChar(ushort(start), uchar(markers[marker]));
                    if (start + colWidth - 2 > start)
                        b.putChar(ushort(start + colWidth - 2), uchar(markers[marker + 1]));
                }
            } else if (range == 0 && i == 0 && j == 0)
                b.moveStr(1, emptyText, getColor(1));
            b.moveChar(ushort(start + colWidth - 1), '\xB3', dividerColor, 1);
        }
        writeLine(0, short(i), short(size.x), 1, b);
    }
    // With no focused item on show the cursor is parked outside the view.
    if (!cursorPlaced)
        setCursor(-1, -1);
}

void TListViewer::setState(ushort aState, Boolean enable)
{
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive | sfVisible)) {
        const Boolean showBars = getState(sfActive) && getState(sfVisible);
        for (TScrollBar *bar : {hScrollBar, vScrollBar})
            if (bar) {
                if (showBars)
                    bar->show();
                else
                    bar->hide();
            }
        drawView();
    }
}

void TListViewer::shutDown()
{
    // The bars belong to the owner, which may already have destroyed them.
    hScrollBar = nullptr;
    vScrollBar = nullptr;
    TView::shutDown();
}

// The item under a view-local point, counted column by column.
int TListViewer::itemAt(TPoint local)
{
    const int colWidth = size.x / numCols + 1;
    // Not limited to the range: with topItem 10, 5 rows and width 11, point (12, 3) gives 10 + 3 +
    // 5 = 18.
    return topItem + local.y + size.y * (local.x / colWidth);
}

void TListViewer::trackMouse(TEvent &event)
{
    int oldItem = focused;
    int newItem = itemAt(makeLocal(event.mouse.where));
    int autos = 0;
    do {
        if (newItem != oldItem) {
            focusClamped(newItem);
            drawView();
        }
        // Keeps the unclamped number, so resting below the last item does not refocus on each
        // event.
        oldItem = newItem;
        const TPoint local = makeLocal(event.mouse.where);
        if (mouseInView(event.mouse.where))
            newItem = itemAt(local);
        else if (event.what == evMouseAuto && ++autos == autosPerStep) {
            autos = 0;
            if (numCols == 1) {
                if (local.y < 0)
                    newItem = focused - 1;
                else if (local.y >= size.y)
                    newItem = focused + 1;
            } else {
                if (local.x < 0)
                    newItem = focused - size.y;
                else if (local.x >= size.x)
                    newItem = focused + size.y;
                else if (local.y < 0)
                    newItem = focused - 1;
                else if (local.y >= size.y)
                    newItem = focused + 1;
            }
        }
        // Leaves before another event is read, so the double-click flag is still there after the
        // loop.
        if (event.mouse.eventFlags & meDoubleClick)
            break;
    } while (mouseEvent(event, evMouseMove | evMouseAuto));
    focusClamped(newItem);
    drawView();
    // The focus was clamped but newItem was not, so a double click on blank space selects nothing.
    if ((event.mouse.eventFlags & meDoubleClick) && newItem >= 0 && newItem < range)
        selectItem(short(newItem));
}

Boolean TListViewer::handleKey(TEvent &event)
{
    const int h = size.y;
    int newItem;
    if (event.keyDown.charScan.charCode == ' ' && focused < range) {
        selectItem(focused);
        // Read again after selectItem, whose receivers may have moved the focus.
        newItem = focused;
    } else {
        switch (ctrlToArrow(event.keyDown.keyCode)) {
        case kbUp: newItem = focused - 1; break;
        case kbDown: newItem = focused + 1; break;
        case kbRight:
            if (numCols == 1)
                return False;
            newItem = focused + h;
            break;
        case kbLeft:
            if (numCols == 1)
                return False;
            newItem = focused - h;
            break;
        case kbPgDn: newItem = focused + h * numCols; break;
        case kbPgUp: newItem = focused - h * numCols; break;
        // Home and End stay on the visible page; Ctrl+PgUp and Ctrl+PgDn reach the ends of the
        // list.
        case kbHome: newItem = topItem; break;
        case kbEnd: newItem = topItem + h * numCols - 1; break;
        case kbCtrlPgDn: newItem = range - 1; break;
        case kbCtrlPgUp: newItem = 0; break;
        default: return False;
        }
    }
    focusClamped(newItem);
    drawView();
    return True;
}

void TListViewer::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    switch (event.what) {
    case evMouseDown:
        trackMouse(event);
        clearEvent(event);
        break;
    case evKeyDown:
        if (handleKey(event))
            clearEvent(event);
        break;
    case evBroadcast: {
        if (!(options & ofSelectable))
            break;
        void *from = event.message.infoPtr;
        // A missing bar is null too and would match a null sender.
        if (!from)
            break;
        if (event.message.command == cmScrollBarClicked && (from == hScrollBar || from == vScrollBar))
            select();
        else if (event.message.command == cmScrollBarChanged) {
            if (from == vScrollBar) {
                focusItemNum(short(std::clamp<int>(vScrollBar->value, SHRT_MIN, SHRT_MAX)));
                drawView();
            } else if (from == hScrollBar)
                drawView();
        }
        break;
    }
    }
}
