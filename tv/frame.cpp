/*
 * Draws a window's border with its title, number and icons, and turns mouse presses on the top row
 * into close, zoom or move. Drawing builds one row at a time in a single buffer, with the window's
 * state choosing line pieces and colours. Close and zoom are posted as commands naming the owner,
 * while a move is carried out at once through the owner's dragView(). Title, icons and mouse
 * handling need an owner that is a TWindow; with any other owner just the border appears.
 */
#include <tvision/views.h>

#include <algorithm>
#include <cstring>

TFrame::TFrame(const TRect &bounds) : TView(bounds)
{
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast | evMouseUp;
}

TPalette &TFrame::getPalette() const
{
    static TPalette palette("\x01\x01\x02\x02\x03", 5);
    return palette;
}

// One row of the frame: left piece, filler, right piece; the interior is blank.
void TFrame::frameLine(TDrawBuffer &frameBuf, short y, short n, uchar color)
{
    (void)n;
    const bool dbl = (state & sfActive) && !(state & sfDragging);
    const int w = size.x;
    char l, m, r;
    if (y == 0) {
        l = char(dbl ? 0xC9 : 0xDA);
        m = char(dbl ? 0xCD : 0xC4);
        r = char(dbl ? 0xBB : 0xBF);
    } else if (y == size.y - 1) {
        l = char(dbl ? 0xC8 : 0xC0);
        m = char(dbl ? 0xCD : 0xC4);
        r = char(dbl ? 0xBC : 0xD9);
    } else {
        l = char(dbl ? 0xBA : 0xB3);
        m = ' ';
        r = l;
    }
    // The filler covers the full width before the ends go on, so nothing of the previous row
    // survives when draw() reuses the buffer. At width 1 only the left piece is put.
    frameBuf.moveChar(0, m, color, ushort(w));
    frameBuf.putChar(0, uchar(l));
    if (w > 1)
        frameBuf.putChar(ushort(w - 1), uchar(r));
}

void TFrame::draw()
{
    ushort cFrame, cTitle;
    // Dragging is tested first because a dragged window can be active too. Each cFrame value packs
    // two palette entries: 0x0503 means entry 3 for the lines and entry 5 for the icons.
    if (state & sfDragging) {
        cFrame = 0x0505;
        cTitle = 0x0005;
    } else if (!(state & sfActive)) {
        cFrame = 0x0101;
        cTitle = 0x0002;
    } else {
        cFrame = 0x0503;
        cTitle = 0x0004;
    }
    cFrame = getColor(cFrame);
    cTitle = getColor(cTitle);
    const uchar lineAttr = uchar(cFrame & 0xFF);
    const uchar iconAttr = uchar(cFrame >> 8);
    const int w = size.x;
    TWindow *win = dynamic_cast<TWindow *>(owner);
    const uchar flags = win ? win->flags : 0;

    TDrawBuffer b;
    frameLine(b, 0, 0, lineAttr);
    if (win && win->number > 0 && win->number < 10) {
        // The number moves left to clear the zoom icon: at w = 30 the icon takes columns 25 to 27
        // and the number column 23, or 27 without the icon.
        int col = (flags & wfZoom) ? w - 7 : w - 3;
        if (col >= 0)
            b.putChar(ushort(col), uchar('0' + win->number));
    }
    if (win) {
        // The hint is the room the icons and the number leave; the cut below stays at w - 10.
        int room = w - 10;
        // With w = 40, a close icon and a number, the hint is 40 - 10 - 6 - 4 = 20. In a narrow
        // window it can be negative.
        if (flags & (wfClose | wfZoom))
            room -= 6;
        if (win->number > 0 && win->number < 10)
            room -= 4;
        const char *title = win->getTitle(short(room));
        if (title) {
            // An 11-character title at w = 40 starts at column 14, with blanks at 13 and 25 to
            // part it from the line. The max() keeps the length from going negative below width
            // 10.
            int l = std::min<int>(int(std::strlen(title)), std::max(0, w - 10));
            int i = (w - l) / 2;
            if (i - 1 >= 0)
                b.putChar(ushort(i - 1), ' ');
            b.moveStr(ushort(i), title, uchar(cTitle & 0xFF), ushort(l));
            if (i + l < w)
                b.putChar(ushort(i + l), ' ');
        }
    }
    // A window being dragged is still active: its icons stay, in the dragging colour.
    if (state & sfActive) {
        // Icons go on after the title, so their brackets win where a long title's blanks reach
        // columns 4 or w - 5. handleEvent() tests these same columns, so both must change
        // together.
        if ((flags & wfClose) && w >= 5) {
            b.moveChar(2, '[', lineAttr, 1);
            b.moveChar(3, char(0xFE), iconAttr, 1);
            b.moveChar(4, ']', lineAttr, 1);
        }
        if ((flags & wfZoom) && w >= 6) {
            TPoint minSize, maxSize;
            win->sizeLimits(minSize, maxSize);
            b.moveChar(ushort(w - 5), '[', lineAttr, 1);
            b.moveChar(ushort(w - 4), char(win->size == maxSize ? 0x12 : 0x18), iconAttr, 1);
            b.moveChar(ushort(w - 3), ']', lineAttr, 1);
        }
    }
    writeLine(0, 0, short(w), 1, b);
    for (short y = 1; y < size.y - 1; ++y) {
        frameLine(b, y, 0, lineAttr);
        writeLine(0, y, short(w), 1, b);
    }
    // A frame one row high has its only row drawn already as the top.
    if (size.y > 1) {
        frameLine(b, short(size.y - 1), 0, lineAttr);
        writeLine(0, short(size.y - 1), short(w), 1, b);
    }
}

void TFrame::dragWindow(TEvent &event, uchar mode)
{
    // The window may move within its owner's extent, so the caller must have checked that
    // owner->owner exists, as handleEvent() does.
    TRect limits = owner->owner->getExtent();
    TPoint min, max;
    owner->sizeLimits(min, max);
    owner->dragView(event, uchar(owner->dragMode | mode), limits, min, max);
    clearEvent(event);
}

void TFrame::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    TWindow *win = dynamic_cast<TWindow *>(owner);
    if (!win || event.what != evMouseDown)
        return;
    TPoint mouse = makeLocal(event.mouse.where);
    if (mouse.y != 0)
        return;
    if ((win->flags & wfClose) && (state & sfActive) && mouse.x >= 2 && mouse.x <= 4) {
        // Close when released over the icon.
        while (mouseEvent(event, evMouseMove)) {
        }
        // The event now holds the mouse release that ended the loop, so letting go away from the
        // icon cancels the close.
        mouse = makeLocal(event.mouse.where);
        if (mouse.y == 0 && mouse.x >= 2 && mouse.x <= 4) {
            event.what = evCommand;
            event.message.command = cmClose;
            event.message.infoPtr = owner;
            putEvent(event);
        }
        clearEvent(event);
    } else if ((win->flags & wfZoom) && (state & sfActive) &&
               ((mouse.x >= size.x - 5 && mouse.x <= size.x - 3) || (event.mouse.eventFlags & meDoubleClick))) {
        // A double click anywhere on the top row zooms too, except on an active window's close
        // icon, which the branch above takes first. putEvent() has to precede clearEvent(), since
        // both work on the same event object.
        event.what = evCommand;
        event.message.command = cmZoom;
        event.message.infoPtr = owner;
        putEvent(event);
        clearEvent(event);
    } else if ((win->flags & wfMove) && owner->owner) {
        dragWindow(event, dmDragMove);
    }
}

void TFrame::setState(ushort aState, Boolean enable)
{
    // The base call updates state first, because draw() picks its colours and line pieces from it.
    TView::setState(aState, enable);
    if (aState & (sfActive | sfDragging))
        drawView();
}
