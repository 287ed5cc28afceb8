/*
 * Builds a framed, numbered window on top of TGroup and carries it through resizing, zooming,
 * selection and closing. Events pass through the group first, and what is left uncleared may
 * become a window action. The flags decide which of resize, zoom and close are obeyed, and which
 * are enabled while the window is selected. Dragging, zooming and refitting to the owner all take
 * their size limits from sizeLimits.
 */
#include <tvision/post_command.h>
#include <tvision/views.h>

#include <algorithm>

TPoint TWindow::minWinSize = {16, 6};

TWindowInit::TWindowInit(TFrame *(*cFrame)(TRect)) : createFrame(cFrame) {}

TWindow::TWindow(const TRect &bounds, const char *aTitle, short aNumber)
    : TWindowInit(&TWindow::initFrame), TGroup(bounds), flags(wfMove | wfGrow | wfClose | wfZoom),
      zoomRect(getBounds()), number(aNumber), palette(wpBlueWindow), frame(nullptr), title(newStr(aTitle))
{
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    // A null factory, or one that returns null, leaves the window without a frame.
    if (createFrame && (frame = createFrame(getExtent())) != nullptr)
        insert(frame);
}

TWindow::~TWindow()
{
    delete[] title;
}

TFrame *TWindow::initFrame(TRect r)
{
    return new TFrame(r);
}

void TWindow::shutDown()
{
    // Cleared first because the group's shutdown destroys the inserted frame, and this pointer
    // would otherwise dangle.
    frame = nullptr;
    TGroup::shutDown();
}

TPalette &TWindow::getPalette() const
{
    // Shared by every window of the same colour and returned by reference, so a write through the
    // result would recolour them all.
    static TPalette blue(cpBlueWindow, 8);
    static TPalette cyan(cpCyanWindow, 8);
    static TPalette gray(cpGrayWindow, 8);
    switch (palette) {
    case wpCyanWindow: return cyan;
    case wpGrayWindow: return gray;
    default: return blue;
    }
}

const char *TWindow::getTitle(short)
{
    return title;
}

void TWindow::close()
{
    // A refusal from valid keeps the window open. After destroy the object is gone, so callers
    // must not touch it once close returns.
    if (valid(cmClose))
        destroy(this);
}

void TWindow::sizeLimits(TPoint &min, TPoint &max)
{
    TView::sizeLimits(min, max);
    min = minWinSize;
}

// After its grow mode, a window is kept wholly inside its owner: moved in
// along each axis, and shrunk first if it is larger and may be resized.
// Along an axis on which it still cannot fit, its top or left edge shows.
void TWindow::calcBounds(TRect &bounds, TPoint delta)
{
    TGroup::calcBounds(bounds, delta);
    if (!owner)
        return;
    TPoint minLim, maxLim;
    sizeLimits(minLim, maxLim);
    auto fit = [this](int &a, int &b, int room, int minLen, bool centred) {
        int len = b - a;
        // With room 80, a span of 70 to 100 keeps its length 30 and moves to 50 to 80. With room
        // 10 and minimum 16, a resizable length of 30 becomes 16, starts at 0 and overhangs the
        // far edge.
        if (len > room && (flags & wfGrow))
            len = std::max(room, minLen);
        if (centred)
            a = (room - len) / 2;
        if (len >= room)
            a = 0;
        else
            a = std::clamp(a, 0, room - len);
        b = a + len;
    };
    // Centring is repeated only on an axis with no grow bits, so the constructor's gfGrowAll turns
    // it off.
    fit(bounds.a.x, bounds.b.x, owner->size.x, minLim.x,
        (options & ofCenterX) && !(growMode & (gfGrowLoX | gfGrowHiX)));
    fit(bounds.a.y, bounds.b.y, owner->size.y, minLim.y,
        (options & ofCenterY) && !(growMode & (gfGrowLoY | gfGrowHiY)));
}

void TWindow::zoom()
{
    TPoint minSize, maxSize;
    sizeLimits(minSize, maxSize);
    // Acts as a toggle: any size other than the maximum is saved and enlarged, while the maximum
    // returns to the last saved bounds, initially those from construction.
    if (size != maxSize) {
        zoomRect = getBounds();
        TRect r(0, 0, maxSize.x, maxSize.y);
        locate(r);
    } else
        locate(zoomRect);
}

void TWindow::handleEvent(TEvent &event)
{
    TGroup::handleEvent(event);
    if (event.what == evCommand) {
        switch (event.message.command) {
        case cmResize:
            if (flags & (wfMove | wfGrow)) {
                TRect limits = owner->getExtent();
                TPoint min, max;
                sizeLimits(min, max);
                // The mask keeps the close and zoom bits out of the drag mode; the move and grow
                // bits have the same values in both sets.
                dragView(event, uchar(dragMode | (flags & (wfMove | wfGrow))), limits, min, max);
                clearEvent(event);
            }
            break;
        case cmClose:
            // A null infoPtr addresses whichever window receives the command; one naming another
            // window leaves the event uncleared.
            if ((flags & wfClose) && (!event.message.infoPtr || event.message.infoPtr == this)) {
                // Must precede close, which may destroy this window.
                clearEvent(event);
                // A modal window is still inside its own event loop, so it is asked to end with
                // cmCancel rather than destroyed here.
                if (!(state & sfModal))
                    close();
                else
                    postCommand(*this, cmCancel);
            }
            break;
        case cmZoom:
            if ((flags & wfZoom) && (!event.message.infoPtr || event.message.infoPtr == this)) {
                zoom();
                clearEvent(event);
            }
            break;
        }
    } else if (event.what == evKeyDown) {
        switch (event.keyDown.keyCode) {
        case kbTab:
            focusNext(False);
            clearEvent(event);
            break;
        case kbShiftTab:
            focusNext(True);
            clearEvent(event);
            break;
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum &&
               event.message.infoInt == number && (options & ofSelectable)) {
        select();
        clearEvent(event);
    }
}

void TWindow::setState(ushort aState, Boolean enable)
{
    TGroup::setState(aState, enable);
    if (aState & sfSelected) {
        // This nested call carries sfActive without sfSelected, so it does not enter this block
        // again.
        setState(sfActive, enable);
        TCommandSet windowCommands;
        windowCommands += cmNext;
        windowCommands += cmPrev;
        if (flags & (wfGrow | wfMove))
            windowCommands += cmResize;
        if (flags & wfClose)
            windowCommands += cmClose;
        if (flags & wfZoom)
            windowCommands += cmZoom;
        if (enable)
            enableCommands(windowCommands);
        else
            disableCommands(windowCommands);
    }
}
